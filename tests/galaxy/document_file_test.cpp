// The instructions document on disk: where it is looked for, how its lines
// are read (every kind of line end, binary bytes, endless lines; from a file
// and from memory alike), the document the game ships, and the game showing
// it from a clean directory.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/instructions.h"
#include "support/program_in_pty.h"

namespace {

// A fresh directory under the system's temporary directory.
std::string makeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/darkzone-doc-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const char* dir = mkdtemp(buf.data());
  return dir ? dir : "";
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> readAll(engine::DocumentReader& doc) {
  std::vector<std::string> lines;
  std::string line;
  while (doc.readLine(line)) lines.push_back(line);
  return lines;
}

std::vector<std::string> linesOf(const std::string& bytes) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/DARKZONE.DOC", bytes);
  auto doc = app::openDocument({dir});
  std::vector<std::string> lines = doc ? readAll(*doc) : std::vector<std::string>{"<not found>"};
  std::remove((dir + "/DARKZONE.DOC").c_str());
  rmdir(dir.c_str());
  return lines;
}

// The document as the browser's game holds it, in memory.
std::vector<std::string> linesInMemory(const std::string& bytes) {
  app::DocumentInMemory source(bytes);
  return readAll(*source.open());
}

TEST(DocumentFile, ReadsEveryKindOfLineEnd) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
  };
  const Case cases[] = {
      {"CR LF", "ONE\r\nTWO\r\n", {"ONE", "TWO"}},
      {"LF", "ONE\nTWO\n", {"ONE", "TWO"}},
      {"CR", "ONE\rTWO\r", {"ONE", "TWO"}},
      {"mixed, empty lines kept", "A\r\n\r\nB\n\nC\r\rD\n\rE", {"A", "", "B", "", "C", "", "D", "", "E"}},
      {"last line without a line end", "ONE\r\nLAST", {"ONE", "LAST"}},
      {"a lone CR at the very end", "ONE\r", {"ONE"}},
      {"empty file", "", {}},
      {"one empty line", "\r\n", {""}},
      {"binary bytes kept as they are",
       std::string("\x00\x1b[2J\x07\xff\xb3", 8) + "\n" + std::string("\x7f", 1),
       {std::string("\x00\x1b[2J\x07\xff\xb3", 8), "\x7f"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(linesOf(c.bytes), c.lines);
    EXPECT_EQ(linesInMemory(c.bytes), c.lines);
  }
}

TEST(DocumentFile, KeepsOnlyTheBeginningOfAnEndlessLine) {
  const std::size_t longest = app::DocumentFile::kLongestLine;
  const std::string bytes = std::string(100000, 'x') + "\r\nNEXT\r\n" + std::string(3 << 20, 'y');
  const std::vector<std::string> lines = linesOf(bytes);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(longest, 'x'));
  EXPECT_EQ(lines[1], "NEXT");
  EXPECT_EQ(lines[2], std::string(longest, 'y'));
  EXPECT_EQ(linesInMemory(bytes), lines);
}

// However big the file, what is read of it is bounded: a line without an
// end stops after a budget, and the whole document after a larger one.
TEST(DocumentFile, ReadsAnyFileInBoundedTime) {
  using Lines = std::vector<std::string>;
  const app_test::TempDir dir;
  const std::string path = dir.path + "/DARKZONE.DOC";
  // Twenty gigabytes of nothing, as a sparse file: one line, cut short.
  {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 20LL << 30), 0);
    close(fd);
  }
  auto doc = app::openDocument({dir.path});
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(readAll(*doc), Lines{std::string(app::DocumentFile::kLongestLine, '\0')});
  // Lines of 1 KiB, 4 MiB more than the document's budget.
  const std::string line = std::string(1023, 'L') + "\n";
  std::string bytes;
  for (std::size_t n = 0; n < (app::DocumentFile::kDocumentBudget + (4 << 20)) / line.size(); ++n) bytes += line;
  writeFile(path, bytes);
  doc = app::openDocument({dir.path});
  EXPECT_EQ(readAll(*doc).size(), app::DocumentFile::kDocumentBudget / line.size());
}

// A stop signal that arrives during a long read ends the document at once.
TEST(DocumentFile, AStopSignalEndsTheDocumentAtOnce) {
  const app_test::TempDir dir;
  std::string bytes;
  for (int n = 0; n < 200000; ++n) bytes += "LINE\n";
  writeFile(dir.path + "/DARKZONE.DOC", bytes);
  static int asked;
  asked = 0;
  auto doc = app::openDocument({dir.path}, [] { return ++asked > 1; });
  ASSERT_NE(doc, nullptr);
  const std::size_t read = readAll(*doc).size();
  EXPECT_GT(read, 0u);
  EXPECT_LE(read, 64u * 1024 / 5 + 1);
}

// The program with a sparse document of twenty gigabytes in its directory:
// asked for the instructions, it still ends at once on a stop signal.
TEST(ShippedDocument, AHugeDocumentNeverHoldsUpTheGame) {
  const app_test::TempDir dir;
  const int fd = open((dir.path + "/DARKZONE.DOC").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(ftruncate(fd, 20LL << 30), 0);
  close(fd);
  app_test::Launch launch(dir.path);
  launch.cwd = dir.path;
  app_test::ProgramInPty p{launch};
  ASSERT_TRUE(p.waitFor(app_test::kTitle)) << p.output;
  p.type(" 2\nPW\nY\n");
  ASSERT_TRUE(p.waitFor("DO YOU NEED FURTHER INSTRUCTIONS ? Y")) << p.output;
  p.signal(SIGTERM);
  EXPECT_EQ(p.finish(3000), 128 + SIGTERM);
}

TEST(DocumentFile, IsLookedForInEachDirectoryInTurn) {
  const std::string first = makeTempDir(), second = makeTempDir(), empty = makeTempDir();
  writeFile(second + "/DARKZONE.DOC", "SECOND\r\n");
  auto firstLine = [](const std::vector<std::string>& dirs) {
    auto doc = app::openDocument(dirs);
    std::string line = "<not found>";
    if (doc) doc->readLine(line);
    return line;
  };
  EXPECT_EQ(firstLine({first, second}), "SECOND");
  EXPECT_EQ(firstLine({empty}), "<not found>");
  // Something that is not a regular file is passed over.
  ASSERT_EQ(mkdir((first + "/DARKZONE.DOC").c_str(), 0700), 0);
  EXPECT_EQ(firstLine({first, second}), "SECOND");
  rmdir((first + "/DARKZONE.DOC").c_str());
  writeFile(first + "/DARKZONE.DOC", "FIRST\r\n");
  EXPECT_EQ(firstLine({first, second}), "FIRST");
  for (const std::string& d : {first, second})
    std::remove((d + "/DARKZONE.DOC").c_str());
  for (const std::string& d : {first, second, empty}) rmdir(d.c_str());
}

// The shipped document: plain text, CR LF line ends, lines that fit a row
// without an empty row after them, at least one full page, and the marker
// as its last line.
TEST(ShippedDocument, IsPlainTextOfShortLinesEndingAtItsMarker) {
  const std::string bytes = readFile(std::string(DARKZONE_SOURCE_DIR) + "/data/DARKZONE.DOC");
  ASSERT_FALSE(bytes.empty());
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const unsigned char c = static_cast<unsigned char>(bytes[k]);
    if (c == '\r') {
      ASSERT_TRUE(k + 1 < bytes.size() && bytes[k + 1] == '\n') << "a CR without LF at byte " << k;
      lines.push_back(bytes.substr(start, k - start));
      start = ++k + 1;
      continue;
    }
    ASSERT_NE(c, '\n') << "a LF without CR at byte " << k;
    ASSERT_TRUE(c >= 32 && c < 127) << "byte " << k << " is not plain text";
  }
  EXPECT_EQ(start, bytes.size()) << "the last line has its line end";
  for (std::size_t n = 0; n < lines.size(); ++n)
    EXPECT_LE(lines[n].size(), 79u) << "line " << n + 1;
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "#*TERN*#");
  EXPECT_GE(lines.size() - 1, 23u);

  auto doc = app::openDocument({std::string(DARKZONE_SOURCE_DIR) + "/data"});
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(readAll(*doc), lines);
}

// The real program started in a directory without a document shows the one
// it ships; one in the current directory comes first, and its control bytes
// reach the terminal as characters, never as escape sequences.
TEST(ShippedDocument, IsShownByTheProgramFromAnyDirectory) {
  const std::string dir = makeTempDir();
  writeFile(dir + "/keys", " 2\nPW\nY\n\n\n\n\n\n\n\n\n\n");
  auto play = [&dir] {
    const std::string command = "cd '" + dir + "' && DARKZONE_SEED=1 XDG_STATE_HOME='" + dir +
                                "' '" + DARKZONE_BINARY + "' < keys 2>/dev/null";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buf[4096];
      std::size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      pclose(p);
    }
    return out;
  };
  const std::string shipped = play();
  EXPECT_NE(shipped.find("DARK ZONE: INSTRUCTIONS FOR THE CAPTAIN"), std::string::npos);
  EXPECT_NE(shipped.find("WHEN YOU ARE READY TO CONTINUE, PRESS ENTER:"), std::string::npos);

  writeFile(dir + "/DARKZONE.DOC", "OUR OWN\x1b[31mRED\x07\r\n#*TERN*#\r\n");
  const std::string own = play();
  EXPECT_NE(own.find("OUR OWN"), std::string::npos);
  EXPECT_EQ(own.find("INSTRUCTIONS FOR THE CAPTAIN"), std::string::npos);
  EXPECT_EQ(own.find('\x1b'), std::string::npos);
  EXPECT_EQ(own.find('\x07'), std::string::npos);
  std::error_code ignored;  // the game's state directory is in there too
  std::filesystem::remove_all(dir, ignored);
}

TEST(DocumentDirs, TheDataBesideTheProgramComesBeforeTheCompiledOne) {
  EXPECT_EQ(app::documentDirs("/opt/dz/games/darkzone", "/src/data", "../share/games/darkzone",
                              "/usr/local/share/games/darkzone"),
            (std::vector<std::string>{"", "/src/data", "/opt/dz/share/games/darkzone",
                                      "/usr/local/share/games/darkzone"}));
  // Installed where it was compiled for: the directory is looked in once.
  EXPECT_EQ(app::documentDirs("/usr/games/darkzone", "/src/data", "../share/games/darkzone",
                              "/usr/share/games/darkzone/"),
            (std::vector<std::string>{"", "/src/data", "/usr/share/games/darkzone"}));
  // The portable program: its document stands beside it.
  EXPECT_EQ(app::documentDirs("/home/p/darkzone-1.0/darkzone", "/src/data", ".", ""),
            (std::vector<std::string>{"", "/src/data", "/home/p/darkzone-1.0"}));
  EXPECT_EQ(app::documentDirs("/darkzone", "/src/data", "../../data/./x/..", ""),
            (std::vector<std::string>{"", "/src/data", "/data"}));
  // A program handed to players knows no tree: its working folder, then its
  // installed data folder.
  EXPECT_EQ(app::documentDirs("/usr/games/darkzone", "", "../share/games/darkzone", "/usr/share/games/darkzone"),
            (std::vector<std::string>{"", "/usr/share/games/darkzone"}));
  EXPECT_EQ(app::documentDirs("/home/p/darkzone-1.0/darkzone", "", ".", ""),
            (std::vector<std::string>{"", "/home/p/darkzone-1.0"}));
  // The program's path unknown: only the fixed places.
  EXPECT_EQ(app::documentDirs("", "/src/data", "../share/games/darkzone", "/usr/share/games/darkzone"),
            (std::vector<std::string>{"", "/src/data", "/usr/share/games/darkzone"}));
  const app::Result<std::string> self = app::executablePath();
  ASSERT_TRUE(self) << self.error();
  EXPECT_EQ(self->substr(self->rfind('/') + 1), "darkzone_tests");
}

}  // namespace
