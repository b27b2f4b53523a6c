# The page the relay serves at HTTP GET /: that it is up, and how many rooms and sides it holds.
import html


def render(rooms):
    """The page, from the rooms' counts."""
    waiting = sum(1 for room in rooms.rooms.values() if len(room.sides) == 1)
    rows = [("rooms open", len(rooms.rooms)), ("rooms waiting for a second player", waiting),
            ("sides connected", len(rooms.sides)), ("pairs made", rooms.counts["paired"]),
            ("frames forwarded", rooms.counts["forwarded"]), ("frames dropped", rooms.counts["dropped"]),
            ("sides shut out for flooding", rooms.counts["shut"])]
    table = "".join("<tr><th>%s</th><td id=\"%s\">%d</td></tr>" % (html.escape(name), name.split()[0] + "-" +
                                                                   name.split()[1], value) for name, value in rows)
    return ("<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>RimBlaze relay</title></head>"
            "<body><h1>The RimBlaze relay is up</h1><table>%s</table></body></html>\n" % table)
