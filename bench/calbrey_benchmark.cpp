// Calbrey's window with a 2048 x 2048 picture (262,144 listing lines), each
// command beside the floor the widget sets: filling the text box against one
// bare setPlainText of the same text, and saving against reading the box's
// text back and writing a file of the same bytes.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <string>

#include "Gconv.h"
#include "bmp_writer.h"
#include "fake_dialogs.h"
#include "file_writer.h"
#include "fixtures.h"
#include "rtf_writer.h"
#include "shared_commands.h"
#include "text_box_lines.h"
#include "window_benchmark_main.h"

namespace {

using namespace quintarel;
using namespace quintarel::testing;

constexpr int Side = 2048;

// One window with the picture loaded and its listing made once, kept for all runs.
struct Setting;
Setting& setting();

struct Setting {
    TempDir dir;
    FakeDialogs dialogs;
    std::unique_ptr<TForm1> form;
    QString listing;  // what the box shows after the listing
    std::string rtf;  // the document saving it writes

    Setting() {
        writeFile(dir.file("noise.bmp"), encodeBmp24(noiseBitmap(Side, Side)));
        form = std::make_unique<TForm1>(&dialogs);
        // The window has to go before the application does, not at exit.
        qAddPostRoutine([] { setting().form.reset(); });
        form->show();
        dialogs.openAnswers.push_back(dir.file("noise.bmp"));
        form->Button1Click();
        form->Button2Click();
        listing = form->RichEdit1->toPlainText();
        const std::string text = listing.toStdString();
        rtf = rtfDocument(splitLines(text));
        if (!dialogs.boxes.empty())
            throw std::runtime_error("the listing failed: " + dialogs.boxes[0].text);
    }
    std::string target() const { return dir.file("listing.rtf"); }
};

Setting& setting() {
    static Setting s;
    return s;
}

// The box as it is after a load: nothing to take down before filling it.
void emptyBox(Setting& s) { s.form->RichEdit1->setPlainText(QString()); }

void Button2Click(benchmark::State& state) {
    Setting& s = setting();
    for (auto _ : state) {
        state.PauseTiming();
        emptyBox(s);
        state.ResumeTiming();
        s.form->Button2Click();
    }
    state.counters["lines"] = s.form->RichEdit1->blockCount();
}
BENCHMARK(Button2Click)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BareSetPlainText(benchmark::State& state) {
    Setting& s = setting();
    for (auto _ : state) {
        state.PauseTiming();
        emptyBox(s);
        state.ResumeTiming();
        s.form->RichEdit1->setPlainText(s.listing);
    }
}
BENCHMARK(BareSetPlainText)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The box as the listing left it, as the user sees it after clicking Button2.
void fillByListing(Setting& s) {
    s.form->RichEdit1->makeEmpty();
    s.form->Button2Click();
}

// The save itself (RTF, write) of the text the listing put into the box; the
// box's emptying is shown apart.
void SaveListing(benchmark::State& state) {
    Setting& s = setting();
    for (auto _ : state) {
        state.PauseTiming();
        fillByListing(s);
        s.dialogs.saveAnswers.push_back(s.target());
        state.ResumeTiming();
        window::saveText(s.dialogs, *s.form->RichEdit1);
        state.PauseTiming();
        s.form->RichEdit1->showLines();
        state.ResumeTiming();
    }
    state.counters["bytes"] = static_cast<double>(s.rtf.size());
}
BENCHMARK(SaveListing)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The same after the box was edited: its text is read back from the widget.
void SaveEditedText(benchmark::State& state) {
    Setting& s = setting();
    for (auto _ : state) {
        state.PauseTiming();
        s.form->RichEdit1->setPlainText(s.listing);
        s.dialogs.saveAnswers.push_back(s.target());
        state.ResumeTiming();
        window::saveText(s.dialogs, *s.form->RichEdit1);
        state.PauseTiming();
        s.form->RichEdit1->showLines();
        state.ResumeTiming();
    }
}
BENCHMARK(SaveEditedText)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void ReadBackAndWriteSameBytes(benchmark::State& state) {
    Setting& s = setting();
    for (auto _ : state) {
        state.PauseTiming();
        s.form->RichEdit1->setPlainText(s.listing);
        state.ResumeTiming();
        const std::string text = s.form->RichEdit1->toPlainText().toStdString();
        benchmark::DoNotOptimize(text.data());
        writeFileReplacing(s.target(), s.rtf);
    }
}
BENCHMARK(ReadBackAndWriteSameBytes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The whole command as a click runs it after a listing, the box's emptying included.
void Button4Click(benchmark::State& state) {
    Setting& s = setting();
    for (auto _ : state) {
        state.PauseTiming();
        fillByListing(s);
        s.dialogs.saveAnswers.push_back(s.target());
        state.ResumeTiming();
        s.form->Button4Click();
    }
}
BENCHMARK(Button4Click)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return quintarel::window::testing::runWindowBenchmarks(argc, argv);
}
