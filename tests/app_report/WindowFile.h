#pragma once
// The test's side of <out>/window.txt, which the main-window clients write once the window is
// shown (WindowClient::writeWindowFile): the window's id, and where its controls are on the
// screen.

#include "FileText.h"

#include <QPoint>
#include <QString>

#include <map>
#include <sstream>
#include <string>

struct WindowFile {
    QString window;
    std::map<std::string, QPoint> points;
};

inline WindowFile readWindowFile(const std::string& path)
{
    std::istringstream in(fileText(path));
    WindowFile file;
    std::string key;
    unsigned long long id = 0;
    int x = 0, y = 0;
    if (in >> key >> id)
        file.window = QString::number(id);
    while (in >> key >> x >> y)
        file.points[key] = QPoint(x, y);
    return file;
}
