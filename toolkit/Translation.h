#pragma once

class QApplication;

// Qt's own dialogs and buttons speak Japanese like the board, whatever the
// system's locale.
void LoadJapaneseTranslation(QApplication &app);
