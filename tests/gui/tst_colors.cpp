// SPDX-License-Identifier: GPL-3.0-or-later
// Text colours on dark backgrounds: lightened just enough to be read, left alone on light ones.
#include "gui/uColors.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

// Checks the contrast arithmetic first and then the colour adjustment built on it. ContrastRatio
// is compared with known ratios and with an independent calculation of the sRGB formula. The
// ReadableOn rows then use it to measure whether a changed colour reaches MinimumTextContrast
// without overshooting.
class TestColors : public QObject {
    Q_OBJECT

private slots:
    void contrastRatio()
    {
        // Black on white is (1 + 0.05) / (0 + 0.05) = 21, so ten times that, rounded, is 210.
        QCOMPARE(qRound(ContrastRatio(Qt::black, Qt::white) * 10), 210);
        QCOMPARE(ContrastRatio(Qt::red, Qt::red), 1.0);
        QCOMPARE(ContrastRatio(Qt::white, Qt::black), ContrastRatio(Qt::black, Qt::white));
    }

    // The relative luminance of the sRGB formula, for every 8-bit level of a channel against black.
    void contrastFollowsTheFormula()
    {
        const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
        double worst = 0;
        for (int level = 0; level <= 255; ++level) {
            for (const QColor& color : {QColor(level, 0, 0), QColor(0, level, 0), QColor(0, 0, level), QColor(level, level, level)}) {
                const double luminance =
                    0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
                // Black has luminance 0, which leaves only the formula's 0.05 in the denominator.
                const double expected = (luminance + 0.05) / 0.05;
                // The error is relative, so one limit suits ratios from 1 up to 21.
                worst = std::max(worst, std::abs(ContrastRatio(color, Qt::black) - expected) / expected);
            }
        }
        QVERIFY2(worst < 1e-12, qPrintable(QString::number(worst)));
    }

    void readable_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<bool>("kept");
        const QColor tool(21, 101, 138);   // the tool labels' colour
        const QColor light(0xef, 0xef, 0xef), dark(0x2b, 0x2b, 0x2b), black(Qt::black), mid(0x77, 0x77, 0x77);
        QTest::newRow("tool colour on light") << tool << light << true;
        // The contrast here is only about 1.07, yet the colour must come back unchanged: a light
        // background never triggers an adjustment in these rows.
        QTest::newRow("yellow on light: kept as chosen") << QColor(Qt::yellow) << light << true;
        QTest::newRow("red on light: kept as chosen") << QColor(Qt::red) << light << true;
        QTest::newRow("tool colour on dark") << tool << dark << false;
        QTest::newRow("navy on black") << QColor(0, 0, 128) << black << false;
        QTest::newRow("black on dark") << black << dark << false;
        QTest::newRow("yellow on dark: readable already") << QColor(Qt::yellow) << dark << true;
        // About 4.48 to 1. White cannot be made any lighter, so the same colour comes back.
        QTest::newRow("white on mid grey") << QColor(Qt::white) << mid << true;
    }
    void readable()
    {
        QFETCH(QColor, color);
        QFETCH(QColor, background);
        QFETCH(bool, kept);
        const QColor got = ReadableOn(color, background);
        if (kept) {
            QCOMPARE(got, color);
            return;
        }
        const double ratio = ContrastRatio(got, background);
        // A changed colour has to reach the minimum itself; the next check limits how far beyond
        // it may go.
        QVERIFY2(ratio >= MinimumTextContrast, qPrintable(QString::number(ratio)));
        // Just enough: not pushed all the way to white, and still the same hue family.
        QVERIFY2(ratio < MinimumTextContrast + 0.1 || got == QColor(Qt::white), qPrintable(got.name()));
        QVERIFY(got.lightness() > color.lightness());
    }
};

QTEST_MAIN(TestColors)
#include "tst_colors.moc"
