// Update work that scales with the package: reading a long reply, checking a program file's
// signature (BLAKE2b over the whole file, then Ed25519), unpacking a package.
#include "update/MinisignVerifier.h"
#include "update/UpdatePackage.h"
#include "update/UpdateReply.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zip.h>

namespace {

// A file that cannot be opened yields an empty array, not an error.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString fixture(const char *name)
{
    return QStringLiteral(PLUVEXA_BENCH_FIXTURES "/update/") + QString::fromUtf8(name);
}

void BM_SplitUpdateReply(benchmark::State &state)
{
    // The reply is a version line and a URL line, then range(0) note lines, then the closing
    // marker.
    QString reply = QStringLiteral("1.03\r\nhttp://www.example.cn/pkg/update.zip\r\n");
    for (int i = 0; i < state.range(0); ++i)
        reply += QStringLiteral("第%1条：修正了某城市暴雨强度公式的参数|\"引号\"\r\n").arg(i);
    reply += QStringLiteral("@@@@</body></html>");
    for (auto _ : state)
        benchmark::DoNotOptimize(splitUpdateReply(reply));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SplitUpdateReply)->Arg(10)->Arg(1000);

// The cost is the same whether the signature holds or not: the file is hashed either way.
void BM_VerifyProgramSignature(benchmark::State &state)
{
    const MinisignVerifier verifier(QString::fromUtf8(readFile(fixture("publisher.pub"))));
    const QByteArray signature = readFile(fixture("pluvexa.minisig"));
    // The bytes are only 'p's, so the verdict is not what is measured; only the hashing and check
    // cost is.
    const QByteArray program(state.range(0), 'p');
    for (auto _ : state)
        benchmark::DoNotOptimize(verifier.verify(program, signature));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VerifyProgramSignature)->Arg(1 << 20)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void BM_ExtractPackage(benchmark::State &state)
{
    QTemporaryDir temp;
    const QString zipPath = temp.filePath("update.zip");
    {
        int error = 0;
        zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        // Static, so the buffer stays valid until zip_close, because zip_source_buffer with freep
        // 0 reads the data only when the archive is written.
        static QByteArray payload(256 * 1024, 'a');
        for (int i = 0; i < state.range(0); ++i) {
            zip_source_t *source = zip_source_buffer(archive, payload.constData(), static_cast<zip_uint64_t>(payload.size()), 0);
            // Files are spread over four folders, dir0 to dir3, so extraction also creates
            // directories.
            zip_file_add(archive, QStringLiteral("dir%1/file%2.bin").arg(i % 4).arg(i).toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        }
        zip_close(archive);
    }
    const QString dest = temp.filePath("update/");
    // Every iteration extracts into the same destination, over the files the last iteration left.
    for (auto _ : state)
        extractPackage(zipPath, dest);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ExtractPackage)->Arg(40)->Unit(benchmark::kMillisecond);

} // namespace
