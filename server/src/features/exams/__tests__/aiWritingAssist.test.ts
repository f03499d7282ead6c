import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startHarness, type Harness } from '../../../testing/harness.js';
import { rewrite } from '../writingAssist.js';

const ASSIST = 'mutation Assist($input: AiWritingAssistInput!) { aiWritingAssist(input: $input) { result } }';
const TEXT = 'First point.  Second   point! Third point? Fourth.';

describe('rewrite', () => {
  it.each([
    ['Summarise this text in 2–3 concise sentences.', TEXT, 'First point. Second point!'],
    [
      'Convert this text into a clear, well-structured bullet point list.',
      TEXT,
      '• First point.\n• Second point!\n• Third point?\n• Fourth.',
    ],
    ['Translate this text to French.', 'Bonjour  tout', '[French] Bonjour  tout'],
    ['Translate this text to Yoruba', 'Hello', '[Yoruba] Hello'],
    ['Improve the clarity, flow, and quality of this text.', '  a \n\t b  ', 'a b'],
    ['Make it rhyme', 'One sentence only', 'One sentence only'],
  ])('%s', (instruction, text, expected) => {
    expect(rewrite(instruction, text)).toBe(expected);
  });
});

describe('aiWritingAssist', () => {
  let h: Harness;
  beforeAll(async () => {
    h = await startHarness();
  });
  afterAll(async () => {
    await h?.close();
  });

  it.each(['admin', 'teacher1'] as const)('answers a signed-in %s', async (who) => {
    const { token } = await h.signIn(who);
    const answer = await h.gql(ASSIST, { input: { instruction: 'Translate this text to French.', text: 'Hi' } }, token);
    expect(answer.errors).toBeUndefined();
    expect(answer.data.aiWritingAssist).toEqual({ result: '[French] Hi' });
  });

  it.each([
    ['no token', null, 'UNAUTHENTICATED'],
    ['a forged token', 'not-a-token', 'UNAUTHENTICATED'],
  ])('refuses %s', async (_case, token, code) => {
    const answer = await h.gql(ASSIST, { input: { instruction: 'Summarise', text: 'x.' } }, token);
    expect(answer.errors?.[0]?.extensions?.code).toBe(code);
    expect(answer.data?.aiWritingAssist ?? null).toBeNull();
  });

  it('refuses a non-teaching staff member', async () => {
    const { token } = await h.signIn('staff');
    const answer = await h.gql(ASSIST, { input: { instruction: 'Summarise', text: 'x.' } }, token);
    expect(answer.errors?.[0]?.extensions?.code).toBe('FORBIDDEN');
  });

  it('refuses a blank instruction or text with a message', async () => {
    const { token } = await h.signIn('admin');
    for (const input of [
      { instruction: '  ', text: 'x' },
      { instruction: 'Summarise', text: ' \n ' },
    ]) {
      const answer = await h.gql(ASSIST, { input }, token);
      expect(answer.errors?.[0]).toMatchObject({
        message: 'Give an instruction and some text to work on.',
        extensions: { code: 'BAD_USER_INPUT' },
      });
    }
  });

  it('fails with HTTP 500 while the test switch is on', async () => {
    const { token } = await h.signIn('admin');
    await h.faults({ fail500Count: 1 });
    const failed = await h.gql(ASSIST, { input: { instruction: 'Summarise', text: 'a. b. c.' } }, token);
    expect(failed.status).toBe(500);
    const next = await h.gql(ASSIST, { input: { instruction: 'Summarise', text: 'a. b. c.' } }, token);
    expect(next.data.aiWritingAssist.result).toBe('a. b.');
  });
});
