/*
 * Declares the main window, which holds references to the core and the extraction starter it is
 * given.
 */
#pragma once
#include <QWidget>

#include "app/core/ICore.h"
#include "app/ui/IExtractionStarter.h"

namespace UI {

// The program's main window.
class CMainWindow : public QWidget {
    Q_OBJECT
public:
    // The window keeps both references, so core and starter must outlive it.
    CMainWindow(VRAX::PortableTivorn::ICore& core, IExtractionStarter& starter,
                QWidget* parent = nullptr);
    void Activate();

private:
    VRAX::PortableTivorn::ICore& m_core;
    IExtractionStarter& m_starter;
};

} // namespace UI
