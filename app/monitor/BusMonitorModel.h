#pragma once

#include "monitor/MonitorFilter.h"
#include "monitor/TrafficRecorder.h"

#include <QAbstractTableModel>

#include <cstdint>
#include <deque>
#include <vector>

// The bus monitor's list: the frames of the store that pass the filter, by
// sequence number. It follows the store only when told (sync), a few times a
// second, so that a burst of frames costs one insertion into the view.
class BusMonitorModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit BusMonitorModel(const monitor::TrafficRecorder &recorder, QObject *parent = nullptr);

    // Takes in the frames recorded since the last call and lets go of those
    // the store has dropped. True when rows were added.
    bool sync();
    void setFilter(monitor::MonitorFilter filter);
    monitor::MonitorFilter filter() const { return m_filter; }
    // Starts again from the store as it is (after it was cleared).
    void rebuild();
    // The shown language changed: every text of the list and its header.
    void retranslate();

    std::vector<std::uint64_t> seqs() const { return {m_seqs.begin(), m_seqs.end()}; }
    std::uint64_t seqAt(int row) const { return m_seqs[std::size_t(row)]; }
    const monitor::FrameRecord *recordAt(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const monitor::TrafficRecorder &m_recorder;
    monitor::MonitorFilter m_filter = monitor::MonitorFilter::All;
    std::deque<std::uint64_t> m_seqs;
    std::uint64_t m_scannedEnd = 0; // the store's numbers below this have been looked at
};
