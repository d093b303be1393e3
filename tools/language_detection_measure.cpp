// Measures how well CLD2 and libexttextcat tell the language of a word list's column, on KDE's vocabulary
// files whose columns declare their language. Each column is turned into the sample the trainer would
// pass to its identifier: the column's texts, one a line, cut at an entry so that it stays within 4096
// bytes.
//   language_detection_measure [--details] FOLDER      (tools/measure_language_detection.sh runs it)

#include <cstdio> // compact_lang_det.h uses FILE without including <cstdio>.
#include <cld2/public/compact_lang_det.h>
#include <cld2/public/encodings.h>
#include <libexttextcat/textcat.h>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kMaximumSampleBytes = 4096;
constexpr std::string_view kTextcatFolder = "/usr/share/libexttextcat/";

struct ColumnSample {
    std::string file;
    std::string declaredLanguage;
    std::string folderLanguage;
    std::string text;
};

std::string lowercase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// KDE writes locales as "en_GB", "sr@latin" or "pt-BR"; only the language before any of these marks is
// compared.
std::string languageSubtag(std::string_view locale) {
    return lowercase(locale.substr(0, locale.find_first_of("-_@")));
}

std::string trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

std::string columnText(const pugi::xml_node& entries, std::string_view columnId) {
    std::string sample;
    for (const pugi::xml_node entry : entries.children("entry")) {
        const pugi::xml_node translation =
            entry.find_child_by_attribute("translation", "id", std::string(columnId).c_str());
        const std::string text = trimmed(translation.child_value("text"));
        if (text.empty()) {
            continue;
        }
        const std::size_t separator = sample.empty() ? 0 : 1;
        if (sample.size() + separator + text.size() > kMaximumSampleBytes) {
            break;
        }
        if (separator != 0) {
            sample += '\n';
        }
        sample += text;
    }
    return sample;
}

std::vector<ColumnSample> samplesOfFile(const std::filesystem::path& path) {
    pugi::xml_document document;
    if (!document.load_file(path.c_str())) {
        return {};
    }
    const pugi::xml_node root = document.child("kvtml");
    std::vector<ColumnSample> samples;
    for (const pugi::xml_node identifier : root.child("identifiers").children("identifier")) {
        const std::string locale = trimmed(identifier.child_value("locale"));
        std::string text = columnText(root.child("entries"), identifier.attribute("id").value());
        if (!locale.empty() && !text.empty()) {
            samples.push_back({path.string(), languageSubtag(locale),
                               languageSubtag(path.parent_path().filename().string()), std::move(text)});
        }
    }
    return samples;
}

std::vector<std::filesystem::path> vocabularyFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
        if (item.is_regular_file() && item.path().extension() == ".kvtml") {
            files.push_back(item.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// CLD2 still writes Hebrew and Javanese with their withdrawn ISO 639 codes, and its "no" is Bokmål (it
// calls Nynorsk "nn"); the declared locales use today's codes.
std::string currentLanguageCode(std::string language) {
    static const std::map<std::string, std::string, std::less<>> current = {
        {"iw", "he"}, {"jw", "jv"}, {"no", "nb"}};
    const auto found = current.find(language);
    return found == current.end() ? language : found->second;
}

class Identifier {
public:
    virtual ~Identifier() = default;
    virtual std::string name() const = 0;
    // The language subtag the identifier vouches for, or nothing when it gives no firm answer.
    virtual std::optional<std::string> language(const std::string& text) const = 0;
};

class Cld2 final : public Identifier {
public:
    std::string name() const override { return "CLD2"; }

    std::optional<std::string> language(const std::string& text) const override {
        const CLD2::CLDHints hints{nullptr, nullptr, CLD2::UNKNOWN_ENCODING, CLD2::UNKNOWN_LANGUAGE};
        std::array<CLD2::Language, 3> languages{};
        std::array<int, 3> percents{};
        std::array<double, 3> scores{};
        int textBytes = 0;
        int validPrefixBytes = 0;
        bool reliable = false;
        const CLD2::Language found = CLD2::ExtDetectLanguageSummaryCheckUTF8(
            text.data(), static_cast<int>(text.size()), true, &hints, 0, languages.data(), percents.data(),
            scores.data(), nullptr, &textBytes, &reliable, &validPrefixBytes);
        // Besides its unknowns CLD2 names scripts ("xx-Latn") and joke languages with names that begin
        // "X_"; the trainer takes neither for a language.
        const bool language = found != CLD2::UNKNOWN_LANGUAGE && found != CLD2::TG_UNKNOWN_LANGUAGE &&
                              !std::string_view(CLD2::LanguageName(found)).starts_with("X_");
        if (!reliable || !language) {
            return std::nullopt;
        }
        return currentLanguageCode(languageSubtag(CLD2::LanguageCode(found)));
    }
};

class Textcat final : public Identifier {
public:
    Textcat() : m_handle(special_textcat_Init(configuration().c_str(), std::string(kTextcatFolder).c_str())) {
        if (!m_handle) {
            throw std::runtime_error("libexttextcat could not read " + configuration());
        }
    }
    ~Textcat() override { textcat_Done(m_handle); }
    Textcat(const Textcat&) = delete;
    Textcat& operator=(const Textcat&) = delete;

    std::string name() const override { return "exttextcat"; }

    std::optional<std::string> language(const std::string& text) const override {
        const std::string_view answer = textcat_Classify(m_handle, text.data(), text.size());
        // Several bracketed names mean the candidates scored too close to choose.
        if (!answer.starts_with('[') || std::count(answer.begin(), answer.end(), '[') != 1) {
            return std::nullopt;
        }
        return categoryLanguage(answer.substr(1, answer.find(']') - 1));
    }

private:
    static std::string configuration() { return std::string(kTextcatFolder) + "fpdb.conf"; }

    // The configuration names its categories "de--utf8", "zh-CN-utf8", "haw-utf8"; Serbian in Latin
    // letters is filed under the retired code "sh".
    static std::string categoryLanguage(std::string_view category) {
        const std::string language = languageSubtag(category);
        return language == "sh" ? "sr" : currentLanguageCode(language);
    }

    void* m_handle;
};

enum class Outcome { Right, Wrong, NoAnswer };

struct Tally {
    int samples = 0;
    int right = 0;
    int wrong = 0;
    int noAnswer = 0;

    void add(Outcome outcome) {
        ++samples;
        switch (outcome) {
        case Outcome::Right:
            ++right;
            break;
        case Outcome::Wrong:
            ++wrong;
            break;
        case Outcome::NoAnswer:
            ++noAnswer;
            break;
        }
    }
};

Outcome judge(const std::optional<std::string>& found, const std::string& declared) {
    if (!found) {
        return Outcome::NoAnswer;
    }
    return *found == declared ? Outcome::Right : Outcome::Wrong;
}

double percentOf(int part, int whole) {
    return whole == 0 ? 0.0 : 100.0 * part / whole;
}

// Tallies per identifier, over all samples, over the samples whose locale agrees with the folder they are
// installed in, and per declared language.
struct Measurement {
    explicit Measurement(std::size_t identifiers) : all(identifiers), consistent(identifiers) {}

    std::vector<Tally> all;
    std::vector<Tally> consistent;
    std::map<std::string, std::vector<Tally>> byLanguage;
    int files = 0;
    int filesWithoutSample = 0;
};

void measureSample(const ColumnSample& sample, const std::vector<std::unique_ptr<Identifier>>& identifiers,
                   bool details, Measurement& measurement) {
    auto& languageTallies = measurement.byLanguage[sample.declaredLanguage];
    languageTallies.resize(identifiers.size());
    for (std::size_t index = 0; index < identifiers.size(); ++index) {
        const std::optional<std::string> found = identifiers[index]->language(sample.text);
        const Outcome outcome = judge(found, sample.declaredLanguage);
        measurement.all[index].add(outcome);
        if (sample.declaredLanguage == sample.folderLanguage) {
            measurement.consistent[index].add(outcome);
        }
        languageTallies[index].add(outcome);
        if (details && outcome == Outcome::Wrong) {
            std::cout << identifiers[index]->name() << " wrong: " << sample.file << " declared "
                      << sample.declaredLanguage << ", said " << *found << '\n';
        }
    }
}

void printSummaryRow(const std::string& name, const Tally& tally) {
    // A wrong language makes the trainer speak a word with the wrong voice, which is worse than saying
    // nothing; the penalised accuracy takes one right answer off for each wrong one.
    std::cout << std::left << std::setw(12) << name << std::right << std::setw(8) << tally.samples
              << std::setw(8) << tally.right << std::setw(8) << tally.wrong << std::setw(10) << tally.noAnswer
              << std::fixed << std::setprecision(1) << std::setw(10)
              << percentOf(tally.right, tally.right + tally.wrong) << std::setw(10)
              << percentOf(tally.right + tally.wrong, tally.samples) << std::setw(11)
              << percentOf(tally.right - tally.wrong, tally.samples) << '\n';
}

void printSummary(const std::string& title, const std::vector<Tally>& tallies,
                  const std::vector<std::unique_ptr<Identifier>>& identifiers) {
    std::cout << '\n' << title << '\n';
    std::cout << std::left << std::setw(12) << "identifier" << std::right << std::setw(8) << "samples"
              << std::setw(8) << "right" << std::setw(8) << "wrong" << std::setw(10) << "no answer"
              << std::setw(10) << "precise%" << std::setw(10) << "covered%" << std::setw(11) << "penalised%"
              << '\n';
    for (std::size_t index = 0; index < identifiers.size(); ++index) {
        printSummaryRow(identifiers[index]->name(), tallies[index]);
    }
}

void printByLanguage(const std::map<std::string, std::vector<Tally>>& byLanguage,
                     const std::vector<std::unique_ptr<Identifier>>& identifiers) {
    std::cout << "\nright/wrong/no answer per declared language\n"
              << std::left << std::setw(10) << "language";
    for (const auto& identifier : identifiers) {
        std::cout << std::setw(16) << identifier->name();
    }
    std::cout << '\n';
    for (const auto& [language, tallies] : byLanguage) {
        std::cout << std::setw(10) << language;
        for (const Tally& tally : tallies) {
            std::cout << std::setw(16)
                      << (std::to_string(tally.right) + "/" + std::to_string(tally.wrong) + "/" +
                          std::to_string(tally.noAnswer));
        }
        std::cout << '\n';
    }
}

void printMeasurement(const Measurement& measurement,
                      const std::vector<std::unique_ptr<Identifier>>& identifiers) {
    std::cout << measurement.files << " files, " << measurement.filesWithoutSample
              << " without a column that declares its language and has text\n";
    printSummary("all samples, judged against the declared locale", measurement.all, identifiers);
    // Some translators copied the English file and left its locale, so a folder of Irish words may
    // declare English; these samples would count a right answer as wrong.
    printSummary("samples whose locale agrees with their folder's name", measurement.consistent, identifiers);
    printByLanguage(measurement.byLanguage, identifiers);
}

struct Arguments {
    std::filesystem::path folder;
    bool details = false;
};

std::optional<Arguments> parseArguments(int argc, char* argv[]) {
    Arguments arguments;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (argument == "--details") {
            arguments.details = true;
        } else if (arguments.folder.empty()) {
            arguments.folder = argument;
        } else {
            return std::nullopt;
        }
    }
    if (arguments.folder.empty()) {
        return std::nullopt;
    }
    return arguments;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::optional<Arguments> arguments = parseArguments(argc, argv);
    if (!arguments) {
        std::cerr << "usage: language_detection_measure [--details] FOLDER\n";
        return 2;
    }
    std::vector<std::unique_ptr<Identifier>> identifiers;
    identifiers.push_back(std::make_unique<Cld2>());
    identifiers.push_back(std::make_unique<Textcat>());

    Measurement measurement(identifiers.size());
    for (const auto& path : vocabularyFiles(arguments->folder)) {
        ++measurement.files;
        const std::vector<ColumnSample> samples = samplesOfFile(path);
        if (samples.empty()) {
            ++measurement.filesWithoutSample;
        }
        for (const ColumnSample& sample : samples) {
            measureSample(sample, identifiers, arguments->details, measurement);
        }
    }
    printMeasurement(measurement, identifiers);
    return 0;
}
