#include "app/main/DemoMode.h"

std::unique_ptr<QObject> startDemoCurtain(QString *devicePath)
{
    devicePath->clear();
    return nullptr;
}
