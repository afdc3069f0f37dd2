# Writes <DIR>/asset-index.txt: every file below DIR, one relative path a line, sorted. A phone
# cannot list the folders of its packed assets; the game reads this list instead.
file(GLOB_RECURSE files RELATIVE ${DIR} ${DIR}/*)
list(REMOVE_ITEM files asset-index.txt)
list(SORT files)
list(JOIN files "\n" text)
file(WRITE ${DIR}/asset-index.txt "${text}\n")
