#pragma once

// Qt's own texts (file dialogs, standard buttons, context menus of edits) in
// Russian, from the translations that Debian installs with Qt.
namespace CQtTranslations {
// Loads them once into the application; false when they are not installed,
// and Qt then keeps its English texts.
bool install();
} // namespace CQtTranslations
