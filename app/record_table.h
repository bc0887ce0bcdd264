#pragma once

class QTableView;
class QWidget;

namespace vl {

// A table of the clan's records (members, events) as every window shows one: whole rows
// selected, several at once, no wrapping, rows of one height, the last column taking the width
// left. `name` is its object name.
QTableView* MakeRecordTable(QWidget* parent, const char* name);

}  // namespace vl
