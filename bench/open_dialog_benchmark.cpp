// The open dialog's preview of a 4096 x 4096 bitmap: how long selecting it
// keeps the dialog's thread busy (the dialog cannot repaint or take keys
// meanwhile), beside how long the preview takes to appear.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <cstdlib>
#include <memory>
#include <string>

#include "bmp_writer.h"
#include "fixtures.h"
#include "open_picture_dialog.h"
#include "window_benchmark_main.h"

namespace {

using namespace quintarel;
using namespace quintarel::testing;

struct Setting {
    TempDir dir;
    QString large;
    QString small;
    std::unique_ptr<window::OpenPictureDialog> dialog;

    Setting() {
        writeFile(dir.file("large.bmp"), encodeBmp24(noiseBitmap(4096, 4096)));
        writeFile(dir.file("small.bmp"), encodeBmp24(filledBitmap(16, 16, Red)));
        large = QString::fromStdString(dir.file("large.bmp"));
        small = QString::fromStdString(dir.file("small.bmp"));
        dialog = std::make_unique<window::OpenPictureDialog>();
    }
    void waitForPreview() const {
        if (!QTest::qWaitFor([&] { return !dialog->previewPending(); }, 60000)) std::abort();
    }
};

Setting& setting() {
    static Setting* s = [] {
        auto* made = new Setting;
        // The dialog has to go before the application does, not at exit.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [made] { made->dialog.reset(); });
        return made;
    }();
    return *s;
}

// Selecting the large picture: the time until the dialog can go on.
void SelectLargePicture(benchmark::State& state) {
    Setting& s = setting();
    for (auto _ : state) {
        s.dialog->showPreview(s.large);
        state.PauseTiming();
        s.waitForPreview();
        state.ResumeTiming();
    }
}
BENCHMARK(SelectLargePicture)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Selecting it until its preview shows: the decoding, wherever it runs.
void PreviewOfLargePicture(benchmark::State& state) {
    Setting& s = setting();
    for (auto _ : state) {
        s.dialog->showPreview(s.large);
        s.waitForPreview();
    }
}
BENCHMARK(PreviewOfLargePicture)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Moving on from the large picture to a small one at once: until the small
// one's preview shows (the large one's result is dropped).
void MoveOnToASmallPicture(benchmark::State& state) {
    Setting& s = setting();
    for (auto _ : state) {
        s.dialog->showPreview(s.large);
        s.dialog->showPreview(s.small);
        s.waitForPreview();
    }
}
BENCHMARK(MoveOnToASmallPicture)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return quintarel::window::testing::runWindowBenchmarks(argc, argv);
}
