-- wrk script: ranking input of random filled members (see fill_ranking.cpp) with new money each time.
local players = tonumber(os.getenv("PLAYERS") or "100000")
math.randomseed(os.time())

request = function()
  local i = math.random(0, players - 1)
  local score1 = math.random(100000, 999999) * 1000000000 + math.random(0, 999999999)
  local body = string.format('{"user_id":"bench-%d","score0":0,"score1":%d}', i, score1)
  local headers = {["Content-Type"] = "application/json", ["Authorization"] = "Bearer bench-secret-" .. i}
  return wrk.format("POST", "/api/velmora/ranking_input.php", headers, body)
end

done = function(summary, latency, requests)
  io.write(string.format("RESULT requests=%d errors=%d rps=%.0f p50=%.2fms p99=%.2fms max=%.2fms\n",
    summary.requests, summary.errors.status + summary.errors.connect + summary.errors.read + summary.errors.write + summary.errors.timeout,
    summary.requests / (summary.duration / 1e6),
    latency:percentile(50) / 1000, latency:percentile(99) / 1000, latency.max / 1000))
end
