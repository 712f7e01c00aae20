/*
 * Holds one replaceable function that opens the column editor; the function-local static is built
 * on first use, with OpenColumnEditor as its start value.
 */
#include "ColumnEditor.h"

#include <utility>

#include "GridOptBox.h"

namespace kavlora {
namespace {

ColumnEditorOpener& Opener() {
    static ColumnEditorOpener opener = OpenColumnEditor;
    return opener;
}

}  // namespace

void ShowColumnEditor(TDAOGrid& grid) {
    Opener()(grid);
}

ColumnEditorOpener SetColumnEditorOpener(ColumnEditorOpener opener) {
    return std::exchange(Opener(), opener ? std::move(opener) : ColumnEditorOpener(OpenColumnEditor));
}

}  // namespace kavlora
