#pragma once

#include <functional>

namespace kavlora {

class TDAOGrid;

/// Opens the run-time column editor for `grid`: Ctrl+O and the top-left
/// corner button of a grid come here. Never throws past the opener.
void ShowColumnEditor(TDAOGrid& grid);

/// What ShowColumnEditor runs: the column editor dialog (OpenColumnEditor)
/// unless replaced; tests install one that records the call.
using ColumnEditorOpener = std::function<void(TDAOGrid&)>;
/// Installs an opener and returns the one it replaces (null restores the default).
ColumnEditorOpener SetColumnEditorOpener(ColumnEditorOpener opener);

}  // namespace kavlora
