/*
 * Binds a list model to a RowView. The list answers the view's questions about cell bytes, notes
 * and painting, and it observes the model: a redraw request puts it on the ListRefresh's waiting
 * list, while clearing reaches the view at once. applyDesign builds the header texts and column
 * set from a design, and showRows, called by the refresh, tells the view the current row count.
 * paintCell lets the owner's handlers paint background and text, falls back to the palette, then
 * lays the selection marks and focus frame over the result. A handler that throws is dropped and
 * reported through the gate.
 */
#include "platform/gui/list/ListBox.h"

#include "platform/gui/gate/CommandGate.h"
#include "platform/gui/widgets/Window.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QPalette>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <vector>

namespace platform::gui {

namespace {

// Inset of the default text on both sides, also passed to the text handler as its x.
constexpr int kTextMargin = 3;
constexpr int kRowPadding = 3; // above and below the text of a row

// Keeps empty parts: "80,,120" gives "80", "", "120", and an empty text gives one empty part. The
// parts view into the text's storage.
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

// Where the text of a cell of that height stands.
int baselineIn(const QFontMetrics& metrics, int height) { return (height + metrics.ascent() - metrics.descent()) / 2; }

// Alpha is dropped; QColor's parts are 0 to 255, so they fit the bytes.
Color toColor(const QColor& color) {
  return Color{static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
               static_cast<std::uint8_t>(color.blue())};
}

} // namespace

ListBox::ListBox(Window& owner, ListRefresh& refresh, CommandGate& gate)
    : Control(owner), m_refresh(refresh), m_gate(gate), m_view(new RowView(*this, owner.contentArea())) {
  m_rows.setObserver(this);
}

// The view goes first because it reads and paints through this list; if the content area already
// deleted it, the QPointer is null and delete does nothing. Forgetting last keeps the refresh from
// calling showRows on a list that is gone.
ListBox::~ListBox() {
  delete m_view.data();
  m_rows.setObserver(nullptr);
  m_refresh.forget(*this);
}

QWidget* ListBox::widget() const { return m_view.data(); }

RowView* ListBox::view() const { return m_view.data(); }

void ListBox::applyDesign(const ListBoxDesign& design) {
  std::vector<std::string> headers;
  for (std::string_view text : split(design.initialValue, '\t'))
    headers.emplace_back(text);
  // Header texts beyond columnCount are dropped and missing ones are empty; a negative count keeps
  // none.
  headers.resize(static_cast<std::size_t>(std::max(design.columnCount, 0)));
  QStringList heads; // one per column of the rows; those past the design's stay hidden
  for (std::size_t column = 0; column < platform::ListModel::kColumns; ++column)
    heads << (column < headers.size() ? QString::fromStdString(headers[column]) : QString());
  // The new model starts without an observer, so this list is set on it again below.
  m_rows.removeAllRows(); // tells the view, before the rows are replaced
  m_rows = platform::ListModel(std::move(headers));
  m_rows.setObserver(this);
  m_view->setColumns(heads);

  QHeaderView* header = m_view->header();
  m_view->setHeaderShown(design.hasHeading);
  header->setSectionResizeMode(design.columnsResizable ? QHeaderView::Interactive : QHeaderView::Fixed);
  header->setStretchLastSection(true);
  header->setSortIndicatorShown(false);
  header->setSectionsMovable(false);
  int column = 0;
  // A width that does not parse leaves its column as it is but still counts, so "80,,120" sets
  // columns 0 and 2.
  for (std::string_view width : split(design.columnWidths, ',')) {
    int pixels = 0;
    if (std::from_chars(width.data(), width.data() + width.size(), pixels).ec == std::errc())
      m_view->setColumnWidth(column, pixels);
    ++column;
  }
  // With a columnCount of 2, every column from 2 on is hidden.
  for (int hidden = 0; hidden < platform::ListModel::kColumns; ++hidden)
    m_view->setColumnHidden(hidden, hidden >= design.columnCount);
  m_view->setShowGrid(design.gridLines);
  m_view->setVerticalScrollBarPolicy(design.verticalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  m_view->setHorizontalScrollBarPolicy(design.horizontalScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  applyControlDesign(design.control);
  m_view->setRowPadding(kRowPadding);
}

void ListBox::showRows() {
  if (!m_view)
    return;
  // The model counts rows in 64 bits; the view takes at most INT_MAX.
  const int rows = static_cast<int>(std::min<std::int64_t>(m_rows.rowCount(), std::numeric_limits<int>::max()));
  // The last row the view knows may have got cells since: a refresh can come at a yield point while
  // the listing still writes that row.
  if (m_view->rowCount() > 0)
    m_view->lastRowChanged();
  m_view->rowsAppended(rows);
}

void ListBox::setAccessibleName(std::string_view name) {
  if (m_view)
    m_view->setAccessibleName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

void ListBox::listCleared() {
  if (m_view)
    m_view->rowsCleared();
}

std::string ListBox::cellBytes(int row, int column) const {
  // The view asks only for rows it was told of; a list replaced behind its back has fewer.
  if (column >= platform::ListModel::kColumns || row >= m_rows.rowCount())
    return {};
  return m_rows.cell(row, column);
}

bool ListBox::runTextPaint(Graphics& surface, int row, int column, int baseline) {
  if (!m_textPaint)
    return false;
  // A handler that fails is dropped: it would fail again at every repaint.
  try {
    return m_textPaint(*this, surface, row, column, kTextMargin, baseline);
  } catch (const std::exception& error) {
    m_textPaint = nullptr;
    m_gate.reportFailureLater("Painting the text of a list cell", error);
    return false;
  }
}

std::string ListBox::cellNote(int row, int column) {
  if (!m_view)
    return {};
  // The note surface has the cell's size and the same baseline as a painted cell, so the handler
  // sees the coordinates it paints with.
  const int height = m_view->rowHeight();
  Graphics surface(m_view->columnWidth(column), height, Color{});
  runTextPaint(surface, row, column, baselineIn(m_view->fontMetrics(), height));
  return surface.note();
}

void ListBox::paintCell(QPainter& painter, const QRect& cell, int row, int column, CellState state,
                        const QString& shownText) {
  // Disabled wins over window activity; otherwise the front window gets Active colours.
  const QPalette::ColorGroup group = !m_view->isEnabled()             ? QPalette::Disabled
                                     : m_view->window()->isActiveWindow() ? QPalette::Active
                                                                          : QPalette::Inactive;
  const QPalette& palette = m_view->palette();
  painter.save();
  // Handlers and marks work from 0,0 in the cell, clipped to it.
  painter.translate(cell.topLeft());
  painter.setClipRect(QRect(0, 0, cell.width(), cell.height()));

  // A handler that fails is dropped: it would fail again at every repaint.
  bool painted = false;
  Graphics background(painter, cell.width(), cell.height(), toColor(palette.color(group, QPalette::Base)));
  if (m_backgroundPaint) {
    try {
      painted = m_backgroundPaint(*this, background, row, column);
    } catch (const std::exception& error) {
      m_backgroundPaint = nullptr;
      m_gate.reportFailureLater("Painting the background of a list cell", error);
    }
  }
  // The draw colour that the handler set last stands for the cell's ground.
  const Color filled = background.drawColor();
  QColor ground(filled.red, filled.green, filled.blue);
  const QRect whole(0, 0, cell.width(), cell.height());
  const SelectionMarks* selection = nullptr;
  // A background handler that reports the cell as fully painted gets no tint. The ground becomes
  // the tinted colour so the focus frame is chosen against what shows.
  if (!painted && state.selected) {
    selection = &m_selectionMarks.marks(palette.color(group, QPalette::Highlight), ground);
    painter.fillRect(whole, selection->tint);
    ground = tinted(ground, selection->tint);
  }

  const QFontMetrics metrics = m_view->fontMetrics();
  Graphics text(painter, cell.width(), cell.height(), toColor(palette.color(group, QPalette::Text)));
  // When the handler declines, the text is drawn in whatever draw colour it left. For a cell 100
  // wide, the room is 94 and the text is elided on the right.
  if (!runTextPaint(text, row, column, baselineIn(metrics, cell.height()))) {
    const Color colour = text.drawColor();
    painter.setPen(QColor(colour.red, colour.green, colour.blue));
    painter.setFont(m_view->font());
    const int room = std::max(0, cell.width() - 2 * kTextMargin);
    const QString shown = metrics.elidedText(shownText, Qt::ElideRight, room);
    painter.drawText(QRect(kTextMargin, 0, room, cell.height()), Qt::AlignLeft | Qt::AlignVCenter, shown);
  }
  // Edges go over the text and under the frame, which may lie on them.
  if (selection)
    paintSelectionEdges(painter, whole, selection->edge);
  if (state.framed)
    paintFocusFrame(painter, whole, ground);
  // Undoes the translation, clip, pen and font for the next cell.
  painter.restore();
}

} // namespace platform::gui
