// The rich-text editor, its formula dialog, its writing assistant and the
// display of stored rich text in Chromium through the loopback host, on the
// test page "/rich-text-test" against the stand-in: the character limit, Word
// pastes that lose pictures, pasted pictures that survive a reload, a formula
// built from a selection and edited in place, a display that cleans and draws,
// and the assistant's run, stop, failure and insert.
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import type { Locator, Page } from 'playwright-core';
import { startSchoolRig, type SchoolRig } from '../support/schoolRig';

let rig: SchoolRig;
let page: Page;
const sentInstructions: string[] = [];

const ONE_PIXEL_PNG =
  'iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==';
const WORD_WITH_TWO_PICTURES =
  '<html xmlns:o="urn:schemas-microsoft-com:office:office"><body><!--StartFragment-->' +
  '<p class=MsoNormal>From Word<img src="file:///C:/Users/x/image001.png"><img src="file:///C:/Users/x/image002.png"><o:p></o:p></p>' +
  '<!--EndFragment--></body></html>';

const section = (id: string) => page.getByTestId(id);
const mainEditor = () => section('main-editor').getByRole('textbox', { name: 'Question' });
const toast = (text: string) => page.getByText(text, { exact: true }).first();

async function openHarness(): Promise<void> {
  await page.goto(`${rig.host.origin}/rich-text-test#token=${rig.host.token}`);
  await mainEditor().waitFor();
}

/** Pastes what a clipboard would hold into an editor, as the browser hands it over. */
async function paste(editor: Locator, data: { html?: string; png?: string }): Promise<void> {
  await editor.evaluate((element, { html, png }) => {
    const transfer = new DataTransfer();
    if (html) transfer.setData('text/html', html);
    if (png) {
      const bytes = Uint8Array.from(atob(png), (c) => c.charCodeAt(0));
      transfer.items.add(new File([bytes], 'pasted.png', { type: 'image/png' }));
    }
    element.dispatchEvent(new ClipboardEvent('paste', { clipboardData: transfer, bubbles: true, cancelable: true }));
  }, data);
}

async function clearMainEditor(): Promise<void> {
  await mainEditor().click();
  await page.keyboard.press('Control+A');
  await page.keyboard.press('Delete');
}

beforeAll(async () => {
  rig = await startSchoolRig();
  page = await rig.browser.newPage({ viewport: { width: 1280, height: 1000 } });
  page.on('pageerror', (err) => console.error('[page]', err.message));
  page.on('request', (request) => {
    if (!request.url().endsWith('/graphql')) return;
    const body = request.postDataJSON() as { operationName?: string; variables?: { input?: { instruction: string } } };
    if (body?.operationName === 'AiWritingAssist') sentInstructions.push(body.variables!.input!.instruction);
  });
  await openHarness();
  await page.evaluate((token) => sessionStorage.setItem('token', token), await rig.tokenOf('admin'));
});

afterAll(() => rig?.stop());

describe('the character limit', () => {
  it('undoes the eleventh character, says so, and shows the limit reached in the warning colour', async () => {
    const editor = section('limited-editor').getByRole('textbox', { name: 'Short answer' });
    await editor.click();
    await page.keyboard.type('abcdefghij');
    await page.keyboard.type('k');
    await toast('Text should not exceed 10 characters').waitFor();
    expect(await section('limited-html').textContent()).toBe('<p>abcdefghij</p>');
    const chars = section('limited-editor').getByTestId('rte-chars');
    const remaining = section('limited-editor').getByTestId('rte-remaining');
    expect(await chars.textContent()).toBe('10 / 10 chars');
    expect(await remaining.textContent()).toBe('0 remaining');
    const warning = 'rgb(178, 58, 30)';
    expect(await chars.evaluate((e) => getComputedStyle(e).color)).toBe(warning);
    expect(await remaining.evaluate((e) => getComputedStyle(e).color)).toBe(warning);
  });
});

describe('pasting', () => {
  it('tells that two pictures from Word could not come along, and keeps the text', async () => {
    await clearMainEditor();
    await paste(mainEditor(), { html: WORD_WITH_TWO_PICTURES });
    await toast(
      "2 pictures or equations from Word couldn't be pasted. Add pictures with the image button and retype equations with the maths button.",
    ).waitFor();
    await mainEditor().getByText('From Word').waitFor();
    expect(await mainEditor().locator('img').count()).toBe(0);
  });

  it('keeps a pasted picture as a data: address that still shows after the page is reloaded', async () => {
    await clearMainEditor();
    await page.keyboard.type('Picture: ');
    await paste(mainEditor(), { png: ONE_PIXEL_PNG });
    await mainEditor().locator('img[src^="data:image/png;base64,"]').waitFor();
    const stored = await page.evaluate(() => localStorage.getItem('richTextTest:html'));
    expect(stored).toContain(`src="data:image/png;base64,${ONE_PIXEL_PNG}"`);

    await openHarness();
    const picture = mainEditor().locator('img[src^="data:image/png"]');
    await picture.waitFor();
    await expect.poll(() => picture.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth)).toBe(1);
    const shown = section('stored-view').locator('img[src^="data:image/png"]');
    await expect.poll(() => shown.evaluate((img: HTMLImageElement) => img.naturalWidth)).toBe(1);
  });
});

describe('formulas', () => {
  it('turns a selection into a fraction, and edits the formula in place when clicked', async () => {
    await clearMainEditor();
    await page.keyboard.type('Half is 1');
    await page.keyboard.press('Shift+ArrowLeft');
    await section('main-editor').getByRole('button', { name: 'Square root, power, fraction…' }).click();
    const dialog = page.getByRole('dialog', { name: 'Insert maths' });
    const field = dialog.getByLabel(/Formula \(LaTeX/);
    expect(await field.inputValue()).toBe('1');
    await field.press('Control+A');
    await dialog.getByRole('button', { name: 'Fraction (wraps selected text)' }).click();
    expect(await field.inputValue()).toBe('\\frac{1}{b}');
    await dialog.getByRole('button', { name: 'Insert (Ctrl+Enter)' }).click();
    const formula = mainEditor().locator('[data-type="inline-math"]');
    await formula.locator('.katex').waitFor();

    await formula.click();
    const edit = page.getByRole('dialog', { name: 'Insert maths' });
    await edit.getByRole('heading', { name: '∑ Edit formula' }).waitFor();
    await edit.getByLabel(/Formula \(LaTeX/).fill('\\frac{1}{2}');
    await edit.getByRole('button', { name: 'Save (Ctrl+Enter)' }).click();
    await expect
      .poll(() => page.evaluate(() => localStorage.getItem('richTextTest:html')))
      .toContain('data-latex="\\frac{1}{2}"');
    expect(await mainEditor().locator('[data-type="inline-math"]').count()).toBe(1);
    expect(await mainEditor().textContent()).toContain('Half is ');
    const shown = section('stored-view').locator('[data-type="inline-math"]');
    await shown.locator('.mfrac').waitFor();
    expect(await shown.getAttribute('data-latex')).toBe('\\frac{1}{2}');
  });
});

describe('the display of stored rich text', () => {
  it('drops scripts, handlers and javascript: links, draws formulas and shows "a < b" as text', async () => {
    const display = section('display-sample');
    await display.locator('.katex-display').waitFor();
    await display.locator('[data-type="inline-math"] .mfrac').waitFor();
    expect(await display.locator('script, [onerror], a[href^="javascript"]').count()).toBe(0);
    expect(await display.textContent()).toContain('a < b');
    expect(await page.evaluate(() => (window as { __hit?: unknown }).__hit)).toBeUndefined();
  });
});

describe('the writing assistant', () => {
  const assistant = () => page.getByRole('dialog', { name: 'AI Writing Assistant' });
  const output = () => assistant().getByTestId('ai-output');

  afterEach(async () => {
    await rig.faults({ latencyMs: 0, fail500Count: 0 });
    if (await assistant().isVisible()) await assistant().getByRole('button', { name: 'Cancel' }).click();
  });

  async function openAssistantOver(text: string): Promise<void> {
    await clearMainEditor();
    await page.keyboard.type(text);
    await page.keyboard.press('Control+A');
    await section('main-editor').getByRole('button', { name: 'AI', exact: true }).click();
    await assistant().waitFor();
  }

  it('translates the selection to French on Enter and replaces the selection with the answer', async () => {
    await openAssistantOver('Hello class.');
    await assistant().getByText('Working with selected text').waitFor();
    await assistant().getByRole('button', { name: 'Translate…' }).click();
    await assistant().getByPlaceholder('e.g. French, Spanish, Yoruba…').fill('French');
    await assistant().getByPlaceholder('e.g. French, Spanish, Yoruba…').press('Enter');
    await assistant().getByText('✓ Complete').waitFor();
    expect(sentInstructions.at(-1)).toBe('Translate this text to French.');
    expect(await output().textContent()).toBe('[French] Hello class.');
    await assistant().getByRole('button', { name: 'Replace selection ✦' }).click();
    await assistant().waitFor({ state: 'detached' });
    expect(await mainEditor().textContent()).toBe('[French] Hello class.');
  });

  it('stops a slow request with no error text, leaving Insert disabled', async () => {
    await rig.faults({ latencyMs: 10_000 });
    await openAssistantOver('One. Two. Three.');
    await assistant().getByRole('button', { name: 'Summarise' }).click();
    await assistant().getByRole('button', { name: '▶ Run' }).click();
    await assistant().getByText('Generating…').waitFor();
    await assistant().getByRole('button', { name: '■ Stop' }).click();
    await assistant().getByRole('button', { name: '▶ Run' }).waitFor();
    expect(await output().textContent()).toBe('Output will appear here');
    expect(await assistant().getByRole('button', { name: 'Replace selection ✦' }).isDisabled()).toBe(true);
  });

  it('shows a server failure in the output panel', async () => {
    await rig.faults({ fail500Count: 1 });
    await openAssistantOver('Some words.');
    await assistant().getByRole('button', { name: 'Fix grammar' }).click();
    await assistant().getByRole('button', { name: '▶ Run' }).click();
    await expect.poll(() => output().textContent()).toMatch(/^⚠ .*500/);
    expect(await assistant().getByRole('button', { name: 'Replace selection ✦' }).isDisabled()).toBe(true);
  });
});
