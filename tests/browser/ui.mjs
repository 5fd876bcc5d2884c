// Small steps the scenarios share: choosing in a drop-down with search, and
// reading the message strip.

// Types `typed` into the drop-down's search box and clicks the entry holding `option`.
export async function choose(combo, typed, option = typed) {
  const input = combo.locator('input.combo-input');
  await input.click();
  await input.fill(typed);
  await combo.locator('[role="option"]', { hasText: option }).first().click();
}

// Waits for a message of `kind` (ok or error) whose text matches `pattern`; returns its text.
export async function messageMatching(page, kind, pattern) {
  const message = page.locator(`.messages .message.${kind}`, { hasText: pattern });
  await message.first().waitFor();
  return (await message.first().textContent()).trim();
}
