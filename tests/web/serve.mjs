// A static server of the site on loopback at a free port, for the browser tests: sends a file's
// gzipped copy when the browser takes gzip (as a real server would), and counts the bytes sent.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

export async function serveSite(dir) {
  const sent = { bytes: 0 };
  const server = createServer(async (req, res) => {
    try {
      const url = new URL(req.url, 'http://localhost');
      const name = url.pathname === '/' ? 'index.html' : path.basename(url.pathname);
      const file = path.join(dir, name);
      let body = await readFile(file);
      const headers = { 'Content-Type': types[path.extname(name)] || 'application/octet-stream',
                        'Cache-Control': 'no-cache' };
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        try {
          await stat(file + '.gz');
          body = await readFile(file + '.gz');
          headers['Content-Encoding'] = 'gzip';
        } catch { /* no compressed copy: sent as it is */ }
      }
      sent.bytes += body.length;
      res.writeHead(200, headers);
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: `http://127.0.0.1:${server.address().port}/`, sent,
           close: () => new Promise((resolve) => server.close(resolve)) };
}
