# Turns packaging/changelog (what=releases) or packaging/description.txt (what=description) into
# the XML of the AppStream metainfo, for packaging/Metainfo.cmake.
#   awk -v what=releases -f packaging/metainfo.awk packaging/changelog
function xml(s) { gsub(/&/, "\\&amp;", s); gsub(/</, "\\&lt;", s); gsub(/>/, "\\&gt;", s); return s }
function flush_item() { if (item != "") items = items "          <li>" xml(item) "</li>\n"; item = "" }
BEGIN {
  split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", names, " ")
  for (i = 1; i <= 12; i++) month[names[i]] = sprintf("%02d", i)
}
what == "description" && NF { para = para (para == "" ? "" : " ") $0; next }
what == "description" && !NF { if (para != "") print "    <p>" xml(para) "</p>"; para = ""; next }
what == "releases" && /^[a-z0-9][a-z0-9.+-]* \(/ {
  version = $2; gsub(/[()]/, "", version); items = ""; item = ""; next
}
what == "releases" && /^  \* / { flush_item(); item = substr($0, 5); next }
what == "releases" && /^    [^ ]/ { line = $0; sub(/^ +/, "", line); item = item " " line; next }
what == "releases" && /^ -- / {
  flush_item()
  # " -- Name <mail>  Fri, 25 Dec 2026 12:00:00 +0000"
  split(substr($0, index($0, ">  ") + 3), d, /[ ,]+/)
  printf "    <release version=\"%s\" date=\"%s-%s-%02d\">\n", version, d[4], month[d[3]], d[2]
  printf "      <description>\n        <ul>\n%s        </ul>\n      </description>\n    </release>\n", items
}
END { if (what == "description" && para != "") print "    <p>" xml(para) "</p>" }
