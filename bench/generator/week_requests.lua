-- Asks for complete two-week timetables of random seeds and counts the replies:
-- a week (200), busy (503) or anything else.
local threads = {}
function setup(thread) table.insert(threads, thread) end
function init(args) ok, busy, other = 0, 0, 0 end
function request()
  return wrk.format("GET", "/api/schedule/week?mode=complete&source=files&weeks=2&seed=" .. math.random(1, 2000000000))
end
function response(status)
  if status == 200 then ok = ok + 1 elseif status == 503 then busy = busy + 1 else other = other + 1 end
end
function done()
  local o, b, x = 0, 0, 0
  for _, t in ipairs(threads) do o = o + t:get("ok"); b = b + t:get("busy"); x = x + t:get("other") end
  io.write(string.format("week replies: %d weeks, %d busy (503), %d other\n", o, b, x))
end
