#include "platform/gui/ListBox.h"

#include "platform/gui/EventBoundary.h"
#include "platform/gui/ListRefresh.h"
#include "platform/gui/ListTableModel.h"
#include "platform/gui/Runtime.h"
#include "platform/gui/Window.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>

#include <charconv>
#include <string>
#include <vector>

namespace platform::gui {

namespace {

constexpr int kTextMargin = 3;
constexpr int kRowPadding = 3; // above and below the text of a row
constexpr int kSelectionAlpha = 96; // the row's own colours stay visible under the selection

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t end = text.find(separator);
    parts.push_back(text.substr(0, end));
    if (end == std::string_view::npos)
      return parts;
    text.remove_prefix(end + 1);
  }
}

Color toColor(const QColor& color) {
  return Color{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
               static_cast<std::uint8_t>(color.blue())};
}

} // namespace

// The table view, with a way to catch up with its rows while the event loop is not running.
class ListBox::View final : public QTableView {
public:
  using QTableView::QTableView;

  // Lays the view out for its rows now and asks for a repaint, which the running command's yield
  // or the event loop delivers: painting here as well would paint each refresh twice.
  void catchUpNow() {
    executeDelayedItemsLayout();
    updateGeometries();
    viewport()->update();
  }
};

class ListBox::CellPainter final : public QStyledItemDelegate {
public:
  explicit CellPainter(ListBox& list) : m_list(list) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    m_list.paintCell(*painter, option, index);
  }

private:
  ListBox& m_list; // owns this painter
};

ListBox::ListBox(Window& owner)
    : Control(owner), m_model(std::make_unique<ListTableModel>(m_rows, [this] { redrawRequested(); })),
      m_cellPainter(std::make_unique<CellPainter>(*this)), m_view(new View(owner.contentArea())) {
  m_rows.setObserver(m_model.get());
  m_view->setModel(m_model.get());
  m_view->setItemDelegate(m_cellPainter.get());
  m_view->verticalHeader()->hide();
  // One height for every row: a million rows must not each be measured.
  m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_view->setSelectionMode(QAbstractItemView::SingleSelection);
  m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_view->setWordWrap(false);
  m_view->setSortingEnabled(false);
  m_view->setDragEnabled(false);
}

ListBox::~ListBox() {
  // The view paints through this list, its model and its painter, so it cannot stay behind them.
  delete m_view.data();
  m_rows.setObserver(nullptr);
  if (Runtime* runtime = Runtime::currentOrNull())
    runtime->listRefresh().forget(*this);
}

QWidget* ListBox::widget() const { return m_view.data(); }

QTableView* ListBox::view() const { return m_view.data(); }

void ListBox::applyDesign(const ListBoxDesign& design) {
  std::vector<std::string> headers;
  for (std::string_view text : split(design.initialValue, '\t'))
    headers.emplace_back(text);
  headers.resize(static_cast<std::size_t>(std::max(design.columnCount, 0)));
  m_rows = platform::ListModel(std::move(headers));
  m_rows.setObserver(m_model.get());
  m_model->resetRows();

  QHeaderView* header = m_view->horizontalHeader();
  header->setVisible(design.hasHeading);
  header->setSectionResizeMode(design.columnsResizable ? QHeaderView::Interactive : QHeaderView::Fixed);
  header->setStretchLastSection(true);
  header->setSortIndicatorShown(false);
  header->setSectionsMovable(false);
  int column = 0;
  for (std::string_view width : split(design.columnWidths, ',')) {
    int pixels = 0;
    if (std::from_chars(width.data(), width.data() + width.size(), pixels).ec == std::errc())
      m_view->setColumnWidth(column, pixels);
    ++column;
  }
  for (int hidden = 0; hidden < platform::ListModel::kColumns; ++hidden)
    m_view->setColumnHidden(hidden, hidden >= design.columnCount);
  m_view->setShowGrid(design.gridLines);
  m_view->setVerticalScrollBarPolicy(design.verticalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  m_view->setHorizontalScrollBarPolicy(design.horizontalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  applyControlDesign(design.control);
  // The list's own row height: one line of its font, not the toolkit's roomier header default.
  const int rowHeight = m_view->fontMetrics().height() + 2 * kRowPadding;
  m_view->verticalHeader()->setMinimumSectionSize(rowHeight);
  m_view->verticalHeader()->setDefaultSectionSize(rowHeight);
}

void ListBox::redrawRequested() {
  m_needsRefresh = true;
  if (Runtime* runtime = Runtime::currentOrNull())
    runtime->listRefresh().markDirty(*this);
}

bool ListBox::refreshNow(ListTableModel::Pace pace) {
  m_model->catchUp(pace);
  m_needsRefresh = m_model->behind();
  if (m_view && m_view->isVisible())
    m_view->catchUpNow();
  return !m_needsRefresh;
}

void ListBox::paintCell(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
  const QRect cell = option.rect;
  const std::int64_t row = index.row();
  const std::int64_t column = index.column();
  painter.save();
  painter.translate(cell.topLeft());
  painter.setClipRect(QRect(0, 0, cell.width(), cell.height()));

  // A handler that fails is dropped: it would fail again at every repaint.
  bool painted = false;
  Graphics background(painter, cell.width(), cell.height(), toColor(option.palette.color(QPalette::Base)));
  if (m_backgroundPaint) {
    try {
      painted = m_backgroundPaint(*this, background, row, column);
    } catch (const std::exception& error) {
      m_backgroundPaint = nullptr;
      reportFailureLater("Painting the background of a list cell", error);
    }
  }
  if (!painted && (option.state & QStyle::State_Selected)) {
    QColor mark = option.palette.color(QPalette::Highlight);
    mark.setAlpha(kSelectionAlpha);
    painter.fillRect(QRect(0, 0, cell.width(), cell.height()), mark);
  }

  const QFontMetrics& metrics = option.fontMetrics;
  const int baseline = (cell.height() + metrics.ascent() - metrics.descent()) / 2;
  bool textPainted = false;
  Graphics text(painter, cell.width(), cell.height(), toColor(option.palette.color(QPalette::Text)));
  if (m_textPaint) {
    try {
      textPainted = m_textPaint(*this, text, row, column, kTextMargin, baseline);
    } catch (const std::exception& error) {
      m_textPaint = nullptr;
      reportFailureLater("Painting the text of a list cell", error);
    }
  }
  if (!textPainted) {
    const Color colour = text.drawColor();
    painter.setPen(QColor(colour.red, colour.green, colour.blue));
    painter.setFont(option.font);
    const int room = std::max(0, cell.width() - 2 * kTextMargin);
    const QString shown = metrics.elidedText(index.data().toString(), Qt::ElideRight, room);
    painter.drawText(QRect(kTextMargin, 0, room, cell.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
  }
  painter.restore();
}

} // namespace platform::gui
