#pragma once

class QApplication;

// Qt's own dialogs and buttons speak Japanese like the board, and the
// window titles reach the window system intact, whatever the system's
// locale. Call it once the application exists.
void LoadJapaneseTranslation(QApplication &app);
