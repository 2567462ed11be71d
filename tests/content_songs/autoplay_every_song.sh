#!/bin/sh
# Every song of the table played headless by the steering to its end: three stars and no
# block missed. Exits 77 (skipped) when the songs are not generated.
game=$1
gen=$2
table=$3
[ -f "$gen/.content_songs_hash" ] || { echo "songs are not generated in $gen"; exit 77; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# The downloaded songs as the cache holds them, so no run needs the content server.
mkdir -p "$data/mp3"
cp "$gen"/cdn/mp3/*.mp3 "$data/mp3/"
status=0
for id in $(tail -n +2 "$table" | cut -d, -f1); do
    rm -rf "$data/json"
    line=$("$game" --headless --autoplay --skip-tutorial --song "$id" --data-dir "$data" 2>/dev/null | grep '^stars=')
    echo "$id $line"
    case "$line" in
        "stars=3 "*" missed=0 "*) ;;
        *) echo "song $id: not three stars without a miss"; status=1 ;;
    esac
done
exit $status
