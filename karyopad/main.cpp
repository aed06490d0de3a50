/*
 * Creates the application before the window, as Qt widgets require, then runs the event loop.
 */
#include "Application.h"
#include "Unit1.h"

int main(int argc, char* argv[]) {
    TKaryopadApplication application(argc, argv);
    TForm1 form(QApplication::applicationDirPath(), QApplication::arguments());
    form.show();
    return application.exec();
}
