#pragma once

#include <QString>

namespace tarn {

// How a grid shows one table column.
struct GridColumn {
  QString caption;  // empty: the column's name
  bool shown = true;
};

}  // namespace tarn
