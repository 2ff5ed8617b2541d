// Shows a platform list model to the toolkit's views: the rows the view has been told of, as text.
#pragma once

#include "platform/core/ListModel.h"

#include <functional>

#include <QAbstractTableModel>

namespace platform::gui {

class ListTableModel final : public QAbstractTableModel, public platform::ListModelObserver {
  Q_OBJECT

public:
  // The rows outlive this model; onRedrawRequested runs for every redraw request of the rows.
  ListTableModel(platform::ListModel& rows, std::function<void()> onRedrawRequested);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // How far the views catch up: with every row, or, while a command is still adding rows, with the
  // first kFirstRows, more than any screen shows: while the command runs nobody can scroll to the
  // rest, and the views learn of it in one go at the command's end.
  enum class Pace { AllRows, FirstRows };
  static constexpr int kFirstRows = 4096;

  // Tells the views of the rows added since the last time and of the cells written into the row
  // that was last then; the listing only ever appends rows and fills the last one.
  void catchUp(Pace pace = Pace::AllRows);
  bool behind() const;

  // Begins a new set of rows (a new design); the views forget the old ones.
  void resetRows();

  void listRedrawRequested() override;
  void listCleared() override;

private:
  int liveRows() const;

  platform::ListModel& m_rows;
  std::function<void()> m_onRedrawRequested;
  int m_shownRows = 0; // rows the views know of; never more than the list holds
};

} // namespace platform::gui
