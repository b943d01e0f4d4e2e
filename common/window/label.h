#pragma once
// A label that sizes itself to its caption.

#include <QLabel>
#include <QRect>
#include <QString>

namespace quintarel::window {

// It keeps its place and never gets smaller than the size it was given,
// which fits the caption in the window font; where the font at hand is
// wider, it grows rather than cut the caption off.
class Label : public QLabel {
    Q_OBJECT
  public:
    Label(const QString& caption, QRect place, QWidget* parent);
    void setCaption(const QString& caption);

  private:
    QSize given_;
};

}  // namespace quintarel::window
