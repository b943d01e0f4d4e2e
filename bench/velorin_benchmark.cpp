// Velorin's window with a 1024 x 1024 picture of 256 colours (32,768 pixel
// lines in hexadecimal): the listing command beside the floor the widget
// sets, one bare setPlainText of the same text; and each reduction and the
// census as a click runs them, with the repaint that follows.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Gconv2.h"
#include "bmp_writer.h"
#include "fake_dialogs.h"
#include "fixtures.h"
#include "window_benchmark_main.h"

namespace {

using namespace quintarel;
using namespace quintarel::testing;

constexpr int Side = 1024;

// 256 colours whose channels are multiples of 16, so that the 32768
// reduction keeps them all apart, scattered at random.
WorkingPicture picture256() {
    const auto words = randomWords(static_cast<std::size_t>(Side) * Side, 0x2545F4914F6CDD1Dull);
    PixelBuffer pixels(words.size());
    for (std::size_t n = 0; n < words.size(); ++n) {
        const auto i = static_cast<std::uint32_t>(words[n] >> 56);
        pixels[n] = ((i & 15) << 4) | ((i >> 4) << 12) | (0x80u << 16);
    }
    return WorkingPicture::bitmap(Side, Side, std::move(pixels));
}

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// One shown window, the picture loaded, reduced to 32768 colours and counted.
struct Setting;
Setting& setting();

struct Setting {
    TempDir dir;
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;
    PaintCounter counter;
    QString listing;  // what the box shows after the listing

    Setting() {
        writeFile(dir.file("colours256.bmp"), encodeBmp24(picture256()));
        form = std::make_unique<TForm1>(&dialogs);
        // The window has to go before the application does, not at exit.
        qAddPostRoutine([] { setting().form.reset(); });
        form->show();
        form->Image1->installEventFilter(&counter);
        load();
        form->Button3Click();
        form->Button7Click();
        if (form->Label3->text() != QStringLiteral("256"))
            throw std::runtime_error("census: " + form->Label3->text().toStdString());
        form->Button2Click();
        listing = form->RichEdit1->toPlainText();
        if (!dialogs.boxes.empty())
            throw std::runtime_error("the listing failed: " + dialogs.boxes[0].text);
    }
    void load() {
        dialogs.openAnswers.push_back(dir.file("colours256.bmp"));
        form->Button1Click();
        QCoreApplication::processEvents();
    }
};

Setting& setting() {
    static Setting s;
    return s;
}

void Button2Click(benchmark::State& state) {
    Setting& s = setting();
    for (auto _ : state) {
        state.PauseTiming();
        s.form->RichEdit1->setPlainText(QString());
        state.ResumeTiming();
        s.form->Button2Click();
    }
    state.counters["lines"] = s.form->RichEdit1->blockCount();
    if (s.form->RichEdit1->toPlainText() != s.listing) state.SkipWithError("a different listing");
}
BENCHMARK(Button2Click)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BareSetPlainText(benchmark::State& state) {
    Setting& s = setting();
    for (auto _ : state) {
        state.PauseTiming();
        s.form->RichEdit1->setPlainText(QString());
        state.ResumeTiming();
        s.form->RichEdit1->setPlainText(s.listing);
    }
}
BENCHMARK(BareSetPlainText)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// A click on `handler`, then the event loop's turn that repaints what it changed.
void clickAndRepaint(benchmark::State& state, void (TForm1::*handler)(), bool reloads) {
    Setting& s = setting();
    int paints = 0;
    for (auto _ : state) {
        if (reloads) {
            // Every pass reduces the picture as loaded.
            state.PauseTiming();
            s.load();
            state.ResumeTiming();
        }
        const int before = s.counter.paints;
        (s.form.get()->*handler)();
        QCoreApplication::processEvents();
        paints += s.counter.paints - before;
    }
    state.counters["Image1 paints"] =
        benchmark::Counter(paints, benchmark::Counter::kAvgIterations);
    if (!s.dialogs.boxes.empty()) state.SkipWithError("a box was shown");
}

void Button3Click(benchmark::State& state) { clickAndRepaint(state, &TForm1::Button3Click, true); }
void Button5Click(benchmark::State& state) { clickAndRepaint(state, &TForm1::Button5Click, true); }
void Button6Click(benchmark::State& state) { clickAndRepaint(state, &TForm1::Button6Click, true); }
void Button8Click(benchmark::State& state) { clickAndRepaint(state, &TForm1::Button8Click, true); }
// On the picture as loaded: 256 colours.
void Button7Click(benchmark::State& state) {
    setting().load();
    clickAndRepaint(state, &TForm1::Button7Click, false);
    if (setting().form->Label3->text() != QStringLiteral("256"))
        state.SkipWithError("not 256 colours");
}
BENCHMARK(Button3Click)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Button5Click)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Button6Click)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Button8Click)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Button7Click)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return quintarel::window::testing::runWindowBenchmarks(argc, argv);
}
