// JSON_PARSE of a 5 MB web answer (goal: under 0.2 s) and the string builder's appends,
// which must grow linearly with their number (the complexity report should say O(N)).
// On a virtual machine where first touches of fresh memory are slow, the 10^6 case is
// dominated by page faults; MALLOC_MMAP_THRESHOLD_=1073741824 MALLOC_TRIM_THRESHOLD_=1073741824
// keep the allocator's memory and show the builder's own cost.
#include "common/JsonReader.h"
#include "common/JsonWriter.h"
#include "common/StringBuilder.h"

#include <benchmark/benchmark.h>

namespace {

// About 5 MB of registry answers: texts with escapes and accents, numbers, nesting.
const QString& fiveMegabyteAnswer()
{
    static const QString text = [] {
        const QString record = QStringLiteral(
            "{\"status\":\"OK\",\"cnpj\":\"12.345.678/0001-%1\",\"nome\":\"EMPRESA EXEMPLO N\\u00ba %1 LTDA\","
            "\"fantasia\":\"Exemplo \\\"%1\\\"\",\"abertura\":\"01/02/2003\",\"telefone\":\"(11) 3333-4444\","
            "\"cep\":\"01.310-100\",\"numero\":\"%1\",\"complemento\":\"São Paulo / SP\",\"capital_social\":1234567.89,"
            "\"atividade_principal\":[{\"code\":\"62.01-5-01\",\"text\":\"Desenvolvimento de programas\"}],"
            "\"qsa\":[{\"nome\":\"SÓCIO UM\",\"qual\":\"49-Sócio-Administrador\"},{\"nome\":\"SÓCIO DOIS\",\"qual\":\"22-Sócio\"}],"
            "\"simples\":{\"optante\":true,\"data_opcao\":null,\"ultima_atualizacao\":\"2024-05-02T17:59:00.000Z\"}}");
        QString answer = QStringLiteral("[");
        for (int i = 0; answer.size() < 5 * 1024 * 1024; ++i) {
            if (i > 0)
                answer += u',';
            answer += record.arg(i);
        }
        answer += u']';
        return answer;
    }();
    return text;
}

void BM_JsonParseFiveMegabytes(benchmark::State& state)
{
    const QString& text = fiveMegabyteAnswer();
    for (auto _ : state) {
        common::JsonValue value = common::JSON_PARSE(text);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(state.iterations() * text.size() * 2);
}
BENCHMARK(BM_JsonParseFiveMegabytes)->Unit(benchmark::kMillisecond);

void BM_JsonWriteFiveMegabytes(benchmark::State& state)
{
    const common::JsonValue value = common::JSON_PARSE(fiveMegabyteAnswer());
    for (auto _ : state) {
        QString written = common::JSON_TO_STRING(value);
        benchmark::DoNotOptimize(written);
    }
}
BENCHMARK(BM_JsonWriteFiveMegabytes)->Unit(benchmark::kMillisecond);

void BM_StringBuilderAppends(benchmark::State& state)
{
    const QString piece = QStringLiteral("0123456789");
    for (auto _ : state) {
        common::cStringBuilder builder;
        for (int64_t i = 0; i < state.range(0); ++i)
            builder.Append(piece);
        benchmark::DoNotOptimize(builder.Length());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StringBuilderAppends)->RangeMultiplier(10)->Range(1000, 1000000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
