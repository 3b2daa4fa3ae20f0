// Every text and icon of the program can be read against what is behind it:
// the contrast of each pair of colours the style sheet puts together (a
// rule's text on its own background, on the background of the rule for its
// container or its plain state, on every stop of a gradient) and of the
// palette every other widget takes from it, by the relative luminance of
// sRGB colours: at least 4.5 for text, 3 for disabled text and for icons.
#include <AppStartup.h>

#include <QFile>
#include <QPalette>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <optional>

namespace {

// One block of the sheet. Selectors keep their letter case with runs of white space made single;
// properties are keyed by lower-case name, while the values keep their case.
struct Rule
{
    QStringList selectors;
    QHash<QString, QString> properties;
};

// Without comments, as "selector, selector { name: value; ... }".
QList<Rule> parseSheet(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    QList<Rule> rules;
    // Text without braces, then one pair of braces: a block cannot hold another block.
    static const QRegularExpression block(QStringLiteral("([^{}]+)\\{([^}]*)\\}"));
    auto blocks = block.globalMatch(text);
    while (blocks.hasNext()) {
        const QRegularExpressionMatch m = blocks.next();
        Rule rule;
        // Each selector of a list stands alone from here on, so "QLabel, QFrame:hover" gives two
        // entries that share the properties below.
        for (const QString& s : m.captured(1).split(QLatin1Char(',')))
            rule.selectors << s.simplified();
        for (const QString& p : m.captured(2).split(QLatin1Char(';'))) {
            const int colon = p.indexOf(QLatin1Char(':'));
            // Cutting at the first colon keeps a value with colons of its own whole, as in "stop:0
            // #fff". The empty piece after the last semicolon has no colon and is skipped. A name
            // given twice in one block keeps the later value.
            if (colon > 0)
                rule.properties.insert(p.left(colon).trimmed().toLower(), p.mid(colon + 1).simplified());
        }
        // The order of the sheet is kept, since Sheet::paintOf() lets a later rule replace an
        // earlier one.
        rules << rule;
    }
    return rules;
}

// What a property value paints. An empty colour list and the transparent flag go together, so
// callers may test either one.
struct Paint
{
    QList<QColor> colours; // one, or the stops of a gradient
    bool transparent = false;
};

// Tries rgb() and rgba() first, then whatever QColor reads itself, such as "#d2d2d2" or a colour
// name. The alpha is a whole number from 0 to 255. The caller must look at ok before using the
// result.
QColor parseColour(const QString& value, bool* ok)
{
    static const QRegularExpression rgb(
        QStringLiteral("rgba?\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = rgb.match(value);
    *ok = true;
    // The fourth group is empty for a value with three numbers, which is then opaque.
    if (m.hasMatch())
        return QColor(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(),
                      m.captured(4).isEmpty() ? 255 : m.captured(4).toInt());
    const QColor named(value.trimmed());
    *ok = named.isValid();
    return named;
}

// A colour or gradient value; a value without colours (an image, "none")
// counts as transparent.
Paint parsePaint(const QString& value)
{
    Paint paint;
    // Lower case lets the keyword tests and the stop pattern below do without case options.
    const QString v = value.trimmed().toLower();
    if (v.isEmpty() || v == QLatin1String("transparent") || v == QLatin1String("none")) {
        paint.transparent = true;
        return paint;
    }
    if (v.contains(QLatin1String("gradient"))) {
        // Takes the colour after each stop position: "stop:0 #fff, stop:1 rgba(1, 2, 3, 4)" gives
        // two. The rgba alternative runs to its closing bracket, so the commas inside do not cut
        // it short.
        static const QRegularExpression stop(QStringLiteral("stop\\s*:\\s*[0-9.]+\\s+(rgba?\\([^)]*\\)|#[0-9a-f]+|[a-z]+)"));
        auto it = stop.globalMatch(v);
        while (it.hasNext()) {
            bool ok = false;
            const QColor c = parseColour(it.next().captured(1), &ok);
            // A stop with alpha 0 stays in the list; over() later resolves it to the ground below
            // it.
            if (ok)
                paint.colours << c;
        }
    } else {
        bool ok = false;
        const QColor c = parseColour(v, &ok);
        // A plain colour with alpha 0 shows nothing of its own, so it is left out and the value
        // counts as transparent.
        if (ok && c.alpha() > 0)
            paint.colours << c;
    }
    paint.transparent = paint.colours.isEmpty();
    return paint;
}

// Relative luminance, from 0 for black to 1 for white. The alpha is not looked at, so a
// translucent colour has to go through over() first.
double luminance(const QColor& c)
{
    auto channel = [](int v) {
        const double s = v / 255.0;
        // Undoes the sRGB curve. Channel values up to 10 take the straight part (10 / 255 is about
        // 0.0392), from 11 on the power applies; 255 gives exactly 1.
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // The three weights add up to 1, green counting most and blue least.
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

// The order of the two colours does not matter: the lighter one always goes on top. The result
// runs from 1 for equal luminance to 21 for black and white (1.05 / 0.05), and the 0.05 keeps the
// divisor above zero.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// A colour with alpha as it shows over `under`.
QColor over(const QColor& c, const QColor& under)
{
    // Each channel is mixed by the alpha: white with alpha 128 over black comes out near 128 per
    // channel. The result is opaque, and the alpha of the lower colour plays no part.
    const double a = c.alphaF();
    return QColor::fromRgbF(c.redF() * a + under.redF() * (1 - a), c.greenF() * a + under.greenF() * (1 - a),
                            c.blueF() * a + under.blueF() * (1 - a));
}

// Answers what lies behind a selector and what text colour it inherits, by walking outwards from
// it. The walk works on the selector's text alone: container() cuts one piece off per step, and a
// rule counts only if it lists exactly the remaining string. Where nothing is left, the palette's
// window colours answer.
class Sheet
{
public:
    Sheet(const QList<Rule>& rules, const QPalette& palette) : m_rules(rules), m_palette(palette) {}

    // What shows behind a widget the selector names.
    QList<QColor> background(const QString& selector, int depth = 0) const
    {
        // Every step outwards adds one to the depth, and beyond the limit a selector's own paint
        // is no longer looked up. The walk ends in any case, because container() returns a shorter
        // string each time.
        if (depth < 8) {
            if (const std::optional<Paint> own = paintOf(selector, {"background-color", "background"})) {
                if (!own->transparent) {
                    QList<QColor> shown;
                    // The ground below is needed even for a painted selector, since its colours
                    // may be translucent.
                    const QList<QColor> under = context(selector, depth);
                    for (const QColor& c : own->colours)
                        for (const QColor& u : under)
                            shown << over(c, u);
                    // Each own colour is laid over each colour below: two gradient stops over a
                    // ground of three colours give six to check. For opaque colours this only
                    // repeats the same entry.
                    return shown;
                }
            }
        }
        return context(selector, depth);
    }

    // The text colour a widget the selector names inherits when its own
    // rule names none.
    QColor inheritedText(const QString& selector, int depth = 0) const
    {
        // The search starts one step out, as the selector's own rule is known to name no colour.
        // For "QLabel:hover" that step is "QLabel", so a state takes the text of its plain state
        // before that of a container.
        const QString outer = container(selector);
        if (outer.isEmpty() || depth > 8)
            return m_palette.color(QPalette::WindowText);
        // A colour value that yields no colour does not stop the search; the next container is
        // asked.
        if (const std::optional<Paint> p = paintOf(outer, {"color"}); p && !p->colours.isEmpty())
            return p->colours.first();
        return inheritedText(outer, depth + 1);
    }

    const QList<Rule>& rules() const { return m_rules; }

private:
    // The plain state of a selector with a state or a part, else its
    // container (the selector without its last part); empty for none.
    static QString container(const QString& selector)
    {
        // Anchored at the end, so one state or part goes per call: "QTreeView::item:selected"
        // becomes "QTreeView::item", then "QTreeView", then empty.
        static const QRegularExpression state(QStringLiteral("::?[a-z-]+(\\([^)]*\\))?$"));
        QString s = selector;
        if (state.match(s).hasMatch())
            return s.remove(state).trimmed();
        // "QFrame QLabel" becomes "QFrame". With a child sign, "QFrame > QLabel" first becomes
        // "QFrame >", and the step after that gives "QFrame".
        const int space = s.lastIndexOf(QLatin1Char(' '));
        return space < 0 ? QString() : s.left(space).trimmed();
    }

    // The ground a selector sits on, leaving out its own paint. It and background() call each
    // other until the outermost selector is reached, where the window colour ends the chain, so
    // the list has at least one entry.
    QList<QColor> context(const QString& selector, int depth) const
    {
        const QString outer = container(selector);
        if (outer.isEmpty())
            return {m_palette.color(QPalette::Window)};
        return background(outer, depth + 1);
    }

    // The value that holds for exactly this selector. No result means that no rule names the
    // property, which differs from a rule that sets it to transparent, though background() moves
    // on to the container in both cases.
    std::optional<Paint> paintOf(const QString& selector, std::initializer_list<const char*> names) const
    {
        std::optional<Paint> found;
        for (const Rule& r : m_rules) {
            if (!r.selectors.contains(selector))
                continue;
            // The names are in order of preference: within one rule the first one present wins, so
            // "background-color" goes before "background".
            for (const char* name : names)
                if (r.properties.contains(QLatin1String(name))) {
                    // No return here: a later rule for the same selector overwrites the earlier
                    // find.
                    found = parsePaint(r.properties.value(QLatin1String(name)));
                    break;
                }
        }
        return found;
    }

    // Held by value, since the tests pass in the temporary list that parseSheet() returns.
    QList<Rule> m_rules;
    QPalette m_palette;
};

// Reads the sheet from the source tree. A file that cannot be opened gives an empty text, which
// initTestCase() turns into a failure.
QString readSheet()
{
    QFile file(QStringLiteral(TQ_SOURCE_DIR "/resources/qss/Quorbel_gray1.qss"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Decides which minimum applies. The state may stand anywhere in the selector, so a part or child
// of a disabled widget counts as well.
bool disabledState(const QString& selector)
{
    return selector.contains(QLatin1String(":disabled"));
}

} // namespace

// initTestCase() loads the sheet and derives the palette; the tests after it only read these two
// members.
class TestStyleContrast : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void paletteRoles_data();
    void paletteRoles();
    void textOnItsBackground();
    void textOnColouredBackgrounds();
    void iconsOnTheWindow();
    void sheetInTheResourcesIsTheSource();

private:
    QString m_text;
    QPalette m_palette;
};

// If a check fails here, Qt Test runs none of the tests, so they can rely on a sheet that is not
// empty.
void TestStyleContrast::initTestCase()
{
    m_text = readSheet();
    QVERIFY(!m_text.isEmpty());
    // The palette comes from the same text that the rules are parsed from, so both kinds of check
    // look at one sheet.
    m_palette = AppStartup::palette(m_text);
}

// Each row is a colour group, a text role, the role behind it and the least contrast. Group and
// roles travel as int and are cast back in paletteRoles().
void TestStyleContrast::paletteRoles_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("text");
    QTest::addColumn<int>("background");
    QTest::addColumn<double>("minimum");
    const QPalette::ColorGroup active = QPalette::Active;
    const QPalette::ColorGroup disabled = QPalette::Disabled;
    QTest::newRow("window text") << int(active) << int(QPalette::WindowText) << int(QPalette::Window) << 4.5;
    QTest::newRow("text on base") << int(active) << int(QPalette::Text) << int(QPalette::Base) << 4.5;
    QTest::newRow("text on alternate rows") << int(active) << int(QPalette::Text) << int(QPalette::AlternateBase)
                                            << 4.5;
    QTest::newRow("placeholder on base") << int(active) << int(QPalette::PlaceholderText) << int(QPalette::Base)
                                         << 4.5;
    QTest::newRow("button text") << int(active) << int(QPalette::ButtonText) << int(QPalette::Button) << 4.5;
    QTest::newRow("tool tip") << int(active) << int(QPalette::ToolTipText) << int(QPalette::ToolTipBase) << 4.5;
    QTest::newRow("selection") << int(active) << int(QPalette::HighlightedText) << int(QPalette::Highlight) << 4.5;
    QTest::newRow("link on base") << int(active) << int(QPalette::Link) << int(QPalette::Base) << 4.5;
    QTest::newRow("disabled window text") << int(disabled) << int(QPalette::WindowText) << int(QPalette::Window)
                                          << 3.0;
    QTest::newRow("disabled text on base") << int(disabled) << int(QPalette::Text) << int(QPalette::Base) << 3.0;
    QTest::newRow("disabled button text") << int(disabled) << int(QPalette::ButtonText) << int(QPalette::Button)
                                          << 3.0;
}

void TestStyleContrast::paletteRoles()
{
    QFETCH(int, group);
    QFETCH(int, text);
    QFETCH(int, background);
    QFETCH(double, minimum);
    const auto g = QPalette::ColorGroup(group);
    // color() returns something for a role nobody set, too. Without this check a pair could pass
    // on colours that the sheet does not name.
    QVERIFY2(m_palette.isBrushSet(g, QPalette::ColorRole(text)) && m_palette.isBrushSet(g, QPalette::ColorRole(background)),
             "the style sheet's palette names both roles");
    const QColor fore = m_palette.color(g, QPalette::ColorRole(text));
    const QColor back = m_palette.color(g, QPalette::ColorRole(background));
    const double ratio = contrast(fore, back);
    QVERIFY2(ratio >= minimum, qPrintable(QStringLiteral("%1 on %2: %3").arg(fore.name(), back.name()).arg(ratio, 0, 'f', 2)));
}

// A rule's text colour against whatever shows behind it.
void TestStyleContrast::textOnItsBackground()
{
    const Sheet sheet(parseSheet(m_text), m_palette);
    // Collected rather than checked one by one, so that a single run lists every pair that is too
    // weak.
    QStringList failures;
    int pairs = 0;
    for (const Rule& rule : sheet.rules()) {
        for (const char* property : {"color", "selection-color"}) {
            if (!rule.properties.contains(QLatin1String(property)))
                continue;
            const Paint text = parsePaint(rule.properties.value(QLatin1String(property)));
            if (text.colours.isEmpty())
                continue;
            for (const QString& selector : rule.selectors) {
                QList<QColor> behind;
                // Selected text stands on the selection colour of the same rule, not on the
                // widget's background. Where the rule names none, the palette's highlight is used.
                if (QLatin1String(property) == QLatin1String("selection-color")) {
                    const Paint sel = parsePaint(rule.properties.value(QStringLiteral("selection-background-color")));
                    behind = sel.colours.isEmpty() ? QList<QColor>{m_palette.color(QPalette::Highlight)} : sel.colours;
                } else {
                    behind = sheet.background(selector);
                }
                const double minimum = disabledState(selector) ? 3.0 : 4.5;
                for (const QColor& b : behind) {
                    ++pairs;
                    // Translucent text is mixed with the ground before measuring, because
                    // luminance() ignores alpha.
                    const QColor fore = over(text.colours.first(), b);
                    const double ratio = contrast(fore, b);
                    if (ratio < minimum)
                        failures << QStringLiteral("%1 { %2: %3 } on %4: %5")
                                        .arg(selector, QLatin1String(property), fore.name(), b.name())
                                        .arg(ratio, 0, 'f', 2);
                }
            }
        }
    }
    // Guards against an empty pass: if the parser found no rules, there would be no failures
    // either.
    QVERIFY(pairs > 20);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// A rule that paints a background but names no text colour: the text its
// widgets inherit must read on it.
void TestStyleContrast::textOnColouredBackgrounds()
{
    const Sheet sheet(parseSheet(m_text), m_palette);
    QStringList failures;
    for (const Rule& rule : sheet.rules()) {
        // Rules with a text colour of their own are measured in textOnItsBackground().
        if (rule.properties.contains(QStringLiteral("color")))
            continue;
        if (!rule.properties.contains(QStringLiteral("background-color"))
            && !rule.properties.contains(QStringLiteral("background")))
            continue;
        for (const QString& selector : rule.selectors) {
            const QColor text = sheet.inheritedText(selector);
            const double minimum = disabledState(selector) ? 3.0 : 4.5;
            // For a background that is transparent or an image, this yields the container's
            // ground, so the inherited text is still measured against something.
            for (const QColor& b : sheet.background(selector)) {
                const double ratio = contrast(text, b);
                if (ratio < minimum)
                    failures << QStringLiteral("text %1 in %2 on %3: %4")
                                    .arg(text.name(), selector, b.name())
                                    .arg(ratio, 0, 'f', 2);
            }
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// The icons are drawn in one colour each (resources/icons/icons.tsv): on
// the window and in lists they must stand out like any other graphic.
// Icons drawn for a light ground (names ending "-b", the dark arrow) and
// the colour swatches of the colour panel, whose colour is what they say,
// are the exceptions.
void TestStyleContrast::iconsOnTheWindow()
{
    QFile file(QStringLiteral(TQ_SOURCE_DIR "/resources/icons/icons.tsv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList failures;
    int icons = 0;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // Blank lines and lines starting with "#" hold no icon.
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        const QString name = fields.value(0);
        if (name.endsWith(QLatin1String("-b")) || name.endsWith(QLatin1String("-color")))
            continue;
        // The colour is the third column. Where a line is shorter, the light grey applies;
        // trimmed() above also takes off trailing tabs, so an empty third column at the end of a
        // line counts as missing.
        const QColor colour(fields.value(2, QStringLiteral("#d2d2d2")));
        QVERIFY2(colour.isValid(), qPrintable(line));
        ++icons;
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base}) {
            const double ratio = contrast(colour, m_palette.color(role));
            if (ratio < 3.0)
                failures << QStringLiteral("%1 (%2) on %3: %4")
                                .arg(name, colour.name(), m_palette.color(role).name())
                                .arg(ratio, 0, 'f', 2);
        }
    }
    // As with the pairs above, an almost empty table must not pass for lack of icons to measure.
    QVERIFY(icons > 50);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// The program reads the style sheet compiled into it: the same file.
void TestStyleContrast::sheetInTheResourcesIsTheSource()
{
    // The tests above measured the file in the source tree. This comparison of the whole text
    // carries their result over to the sheet the program loads.
    QCOMPARE(AppStartup::styleSheet(), m_text);
}

QTEST_MAIN(TestStyleContrast)
#include "tst_style_contrast.moc"
