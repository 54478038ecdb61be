#pragma once

#include <QString>

// The maker's contact lines shown by "联系我们". They live in
// Setting/Contact.ini so that a distributor can put in its own telephone
// numbers and addresses; the program ships only the maker's name.
struct ContactInfo {
    QString name = QStringLiteral("NORVALE");
    QString phone;
    QString web;
    QString email;

    static ContactInfo load(const QString &settingDir);

    // The five lines of the contact box.
    QString boxText() const;
};
