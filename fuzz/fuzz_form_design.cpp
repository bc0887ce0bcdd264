// The form-design reader: the input as a design, built into a form with the program's own
// control kinds, drawn once when it is of a size worth drawing, then unloaded as a form is at
// its end.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "app/control_kinds.h"
#include "form.h"
#include "fuzz_support.h"

namespace {

// Beyond this a design only costs memory to draw: the surfaces are allocated at full size.
constexpr int kMaxDrawnExtent = 2048;

bool SaneToDraw(const QWidget& form) {
    const auto small = [](const QWidget& w) {
        return w.width() <= kMaxDrawnExtent && w.height() <= kMaxDrawnExtent;
    };
    if (!small(form)) return false;
    for (const QWidget* child : form.findChildren<QWidget*>()) {
        if (!small(*child)) return false;
    }
    return true;
}

bool BelongsTo(const QWidget& form, const QObject* w) {
    for (; w; w = w->parent()) {
        if (w == &form) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vl::fuzz::StartApplication();
    vl::InitAppResources();
    vl::RegisterControlKinds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<vl::Form> form =
        vl::Form::FromDesign(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    form->Load();
    // Every control of a design belongs to its form: one that escaped would be a window of its
    // own that nobody shows or deletes. Qt keeps a list of all widgets, so LeakSanitizer cannot
    // tell; this check does. (A drop-down list's popup is a window too, but one of the form's.)
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!BelongsTo(*form, w)) std::abort();
    }
    // Grabbing delivers the resizes a hidden form holds back, so every control lays itself out
    // and paints as it would on the screen.
    if (SaneToDraw(*form)) form->grab();

    // Unload ends the controls' lives and leaves the form to the event loop to delete.
    vl::Form* unloading = form.release();
    unloading->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
