#include "app/application.h"

#include "app/about_window.h"
#include "app/chart_window.h"
#include "app/list_builder_window.h"
#include "app/main_window.h"

#include <QApplication>

#include <chrono>
#include <iostream>

namespace kelo::app {
namespace {

bool IsListBuilderRoad(const QStringList& arguments) {
    return !arguments.isEmpty() && arguments.front() == QStringLiteral("tc");
}

} // namespace

Application::Application(std::unique_ptr<Dialogs> dialogs, std::unique_ptr<RandomSource> random,
                         QString progressPath)
    : m_dialogs(std::move(dialogs)), m_random(std::move(random)) {
    QCoreApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));

    m_form1 = std::make_unique<TForm1>(m_options, m_progress, m_list, *m_dialogs, std::move(progressPath));
    m_drill = std::make_unique<Drill>(m_list, m_progress, m_options, *m_form1, *m_random);
    m_form1->FormCreate(*m_drill);
    m_form2 = std::make_unique<TForm2>(*m_dialogs, m_form1.get());
    m_form3 = std::make_unique<TForm3>(m_options, m_form1.get());
    m_form4 = std::make_unique<TForm4>();
    m_form1->AttachWindows(*m_form2, *m_form3);
}

Application::~Application() = default;

std::optional<int> Application::ReadCommandLine(const QStringList& arguments) {
    if (IsListBuilderRoad(arguments)) {
        m_form4->show();
        return 0;
    }
    try {
        ParseOptions(m_options, arguments);
    } catch (const OptionError& error) {
        // Also on the error stream, for a start from a script that no one watches.
        std::cerr << error.Report().toLocal8Bit().constData() << std::endl;
        m_dialogs->Error(nullptr, error.Report());
        return 1;
    }
    return std::nullopt;
}

int Application::Run(const QStringList& arguments) {
    if (const std::optional<int> exitCode = ReadCommandLine(arguments)) {
        return *exitCode;
    }
    m_form1->show();
    return QApplication::exec();
}

int RunKelomira(const QStringList& arguments) {
    const auto seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    Application application(std::make_unique<Dialogs>(), std::make_unique<SeededRandom>(seed),
                            ExeFolder() + Options().SettingsFile);
    return application.Run(arguments);
}

} // namespace kelo::app
