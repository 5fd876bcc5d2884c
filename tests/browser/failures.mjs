// A test reporter that repeats, after the TAP stream, each failed test with the
// first lines of its error: a long run's log is often cut in the middle, and the
// first failure is the one that explains the others.
export default async function* failures(source) {
  const failed = [];
  for await (const event of source) {
    if (event.type !== 'test:fail' || event.data.details?.type === 'suite') continue;
    const error = event.data.details?.error;
    const reason = String(error?.cause?.message ?? error?.message ?? error).trim().split('\n').slice(0, 8);
    const where = event.data.file && event.data.line ? ` (${event.data.file.split('/').pop()}:${event.data.line})` : '';
    failed.push(`- ${event.data.name}${where}\n    ${reason.join('\n    ')}`);
  }
  if (failed.length) yield `\n# failed, in order (${failed.length}):\n${failed.join('\n')}\n`;
}
