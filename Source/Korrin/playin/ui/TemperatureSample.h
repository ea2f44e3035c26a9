// The small line samples that stand beside the Hot and Cold (or Universal
// and Existential) options of the element dialogs: a solid red line for hot,
// a blue line broken into short pieces for cold.
#pragma once

#include <QWidget>

namespace korrin {

class TemperatureSample : public QWidget {
public:
    // `pieces` 0 draws a solid red line; otherwise that many blue dashes.
    TemperatureSample(const QString& name, int pieces, QWidget* parent);
    QSize sizeHint() const override { return {40, 12}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_pieces;
};

} // namespace korrin
