#pragma once
#include <functional>
#include <string>
#include <vector>

#include <QString>

class QWidget;

namespace UI::Screenshots {

// Renders some windows into PNG files in folder (one file per window, named after it).
using Renderer = std::function<void(const QString& folder)>;

struct Entry {
    std::string name;
    Renderer render;
};

// Each source file of the screenshot program registers its renderers with a static object.
bool Register(const char* name, Renderer render);
const std::vector<Entry>& Entries();

// Saves widget as it is drawn now (shown offscreen first) to folder/name.png.
void Save(QWidget& widget, const QString& folder, const QString& name);

// Saves window with popup (a balloon standing at one of its fields) drawn over it, as on a
// screen, to folder/name.png.
void SaveWithPopup(QWidget& window, QWidget& popup, const QString& folder, const QString& name);

// When set, Save hands each window, shown, to inspector in place of writing a file: the tests
// look at every window of the program this way.
using Inspector = std::function<void(QWidget& window, const QString& name)>;
void SetInspector(Inspector inspector);

} // namespace UI::Screenshots
