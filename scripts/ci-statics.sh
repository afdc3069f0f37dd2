#!/usr/bin/env bash
# CI stage: no process-global mutable state in the game or the runtime. State lives per engine
# (Engine::slots(), runtime/SlotRegistry.h); the one thread-local is the current-engine pointer
# in runtime/Engine.cpp. Flags static data members and function-local statics that are not
# const, their out-of-class definitions, and variables at namespace scope.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== statics: no process-global mutable state"
start=$(date +%s%N)
folders=(runtime platform services core effects ui host scene content app)
existing=()
for f in "${folders[@]}"; do [[ -d $f ]] && existing+=("$f"); done
found=$(git ls-files -- "${existing[@]}" | grep -E '\.(h|cpp)$' | xargs perl -ne '
    next if m{^\s*//};
    my $hit = 0;
    # a static data member or function-local static that is not const
    $hit = 1 if /^\s*static\s+(?!(?:constexpr|const|inline\s+const|inline\s+constexpr)\b)[^()]*[;={]/;
    # an out-of-class definition of a static data member, or a variable at namespace scope
    $hit = 1 if /^(?!(?:const|constexpr|inline\s+const|inline\s+constexpr|thread_local|struct|class|enum|union|using|namespace|template|typedef|return|static\s+const|extern\s+const)\b)[A-Za-z_][\w:<>,*& ]*\s[*&]?[\w:]+(?:\{\}|\s*=[^=][^()]*)?;/;
    # thread-locals: only the current-engine pointer and its list
    $hit = 1 if /\bthread_local\b/ && $ARGV ne "runtime/Engine.cpp";
    print "$ARGV:$.: $_" if $hit;
    close ARGV if eof;
')
# Process-wide by design: a component type's id is a property of the type, like its typeid
# (atomic, so engines on two threads agree on it).
found=$(grep -vE '^runtime/Component\.cpp:[0-9]+: +static std::atomic<ComponentTypeId> ' <<<"$found" || true)
if [[ -n $found ]]; then
    echo "$found"
    echo "statics: mutable state outside an engine; keep it in the engine's slots (runtime/SlotRegistry.h)"
    exit 1
fi
echo "statics: $(( ($(date +%s%N) - start) / 1000000 )) ms"
