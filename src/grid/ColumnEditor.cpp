#include "ColumnEditor.h"

#include <utility>

namespace kavlora {
namespace {

ColumnEditorOpener& Opener() {
    static ColumnEditorOpener opener;
    return opener;
}

}  // namespace

void ShowColumnEditor(TDAOGrid& grid) {
    if (const ColumnEditorOpener& opener = Opener()) opener(grid);
}

ColumnEditorOpener SetColumnEditorOpener(ColumnEditorOpener opener) {
    return std::exchange(Opener(), std::move(opener));
}

}  // namespace kavlora
