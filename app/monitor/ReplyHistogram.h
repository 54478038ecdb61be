#pragma once

#include <QString>
#include <QWidget>

#include <vector>

// The reply times of a line check as a histogram, drawn with QPainter: the
// times from the fastest to the slowest in equal bins, each bar the share
// of the replies that fell into it.
class ReplyHistogram : public QWidget {
    Q_OBJECT
public:
    explicit ReplyHistogram(QWidget *parent = nullptr);

    void setTimes(std::vector<double> timesMs);
    void setCaption(const QString &caption);

    static constexpr int kBins = 30;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::vector<double> m_timesMs;
    QString m_caption;
};
