#pragma once

#include <QString>
#include <QWidget>

#include <vector>

// The sizes of the objects found (their largest extent in beams) as a
// histogram drawn with QPainter: from the smallest to the largest in equal
// bins, each bar the count of objects in it.
class ObjectHistogram : public QWidget {
    Q_OBJECT
public:
    explicit ObjectHistogram(QWidget *parent = nullptr);

    void setSizes(std::vector<int> sizes);
    void setCaption(const QString &caption);
    static constexpr int kBins = 12;
    // The count in each bin and the size each bin starts at.
    static std::vector<int> counts(const std::vector<int> &sizes, int *low, int *binWidth);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<int> m_sizes;
    QString m_caption;
};
