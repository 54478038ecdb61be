/*
 * Feeds a table view from the recorder's frame store by holding sequence numbers and looking each
 * frame up when a cell is drawn. sync() moves the rows along with the store: numbers that fell out
 * at the front go first, then new ones that pass the filter are appended. A changed filter or a
 * cleared store goes through rebuild(), which empties the rows and lets sync() scan again.
 */
#include "app/monitor/BusMonitorModel.h"

#include "monitor/FrameDecoder.h"

#include <QBrush>
#include <QFontDatabase>

using namespace monitor;

BusMonitorModel::BusMonitorModel(const TrafficRecorder &recorder, QObject *parent)
    : QAbstractTableModel(parent)
    , m_recorder(recorder)
{
    m_scannedEnd = recorder.store().firstSeq();
}

bool BusMonitorModel::sync()
{
    const FrameStore &store = m_recorder.store();
    std::size_t gone = 0;
    // Numbers are appended in ascending order, so the dropped ones all stand at the front.
    while (gone < m_seqs.size() && m_seqs[gone] < store.firstSeq())
        ++gone;
    if (gone > 0) {
        beginRemoveRows(QModelIndex(), 0, int(gone) - 1);
        m_seqs.erase(m_seqs.begin(), m_seqs.begin() + std::ptrdiff_t(gone));
        endRemoveRows();
    }
    std::vector<std::uint64_t> fresh;
    // Starts at firstSeq() when the store has already dropped unscanned frames: scanned to 500
    // with the store now beginning at 800, the scan starts at 800, and find() is not asked for a
    // lost frame.
    for (std::uint64_t seq = std::max(m_scannedEnd, store.firstSeq()); seq < store.endSeq(); ++seq)
        if (passes(m_filter, *store.find(seq)))
            fresh.push_back(seq);
    // Moves on even when no frame passed, so rejected frames are not tested again.
    m_scannedEnd = store.endSeq();
    if (fresh.empty())
        return false;
    beginInsertRows(QModelIndex(), int(m_seqs.size()), int(m_seqs.size() + fresh.size()) - 1);
    m_seqs.insert(m_seqs.end(), fresh.begin(), fresh.end());
    endInsertRows();
    return true;
}

void BusMonitorModel::setFilter(MonitorFilter filter)
{
    m_filter = filter;
    rebuild();
}

void BusMonitorModel::rebuild()
{
    beginResetModel();
    m_seqs.clear();
    m_scannedEnd = m_recorder.store().firstSeq();
    endResetModel();
    sync();
}

void BusMonitorModel::retranslate()
{
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
    if (!m_seqs.empty())
        emit dataChanged(index(0, 0), index(int(m_seqs.size()) - 1, ColumnCount - 1), {Qt::DisplayRole});
}

const FrameRecord *BusMonitorModel::recordAt(int row) const
{
    if (row < 0 || std::size_t(row) >= m_seqs.size())
        return nullptr;
    // Null when the store has dropped the frame since the last sync; data() then leaves the cell
    // empty.
    return m_recorder.store().find(m_seqs[std::size_t(row)]);
}

int BusMonitorModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_seqs.size()); }
int BusMonitorModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant BusMonitorModel::data(const QModelIndex &index, int role) const
{
    const FrameRecord *r = recordAt(index.row());
    if (!r)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: return FrameDecoder::column(*r, index.column());
    case Qt::ToolTipRole:
        // The whole text of the columns that may be cut short.
        if (index.column() == ColWhat || index.column() == ColBytes)
            return FrameDecoder::column(*r, index.column());
        return QVariant();
    case Qt::ForegroundRole:
        // Tested before the direction, so a failed frame that was sent shows red, not blue.
        if (isFailure(r->kind))
            return QBrush(QColor(176, 0, 0));
        if (r->direction == Direction::Sent)
            return QBrush(QColor(0, 64, 160));
        return QVariant();
    case Qt::BackgroundRole:
        if (isFailure(r->kind))
            return QBrush(QColor(255, 226, 226));
        return QVariant();
    case Qt::FontRole:
        if (index.column() == ColBytes) {
            static const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            return fixed;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        if (index.column() == ColAddress || index.column() == ColRegisters || index.column() == ColRoundTrip)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    default: return QVariant();
    }
}

QVariant BusMonitorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QVariant();
    return FrameDecoder::header().value(section);
}
