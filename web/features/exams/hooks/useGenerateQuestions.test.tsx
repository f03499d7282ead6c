// @vitest-environment jsdom
import { ApolloProvider } from '@apollo/client';
import { act, renderHook } from '@testing-library/react';
import { useState, type ReactNode } from 'react';
import { Provider } from 'react-redux';
import { describe, expect, it } from 'vitest';
import { createFakeServer } from '@/core/app/testing/fakeServer';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { emptyFlashForm, generateInput } from '../utils/flashQuestions';
import { NOTHING_FITS_TEXT } from '../utils/generatedSections';
import type { QuestionSection } from '../utils/questionSet';
import { GENERATION_OFFLINE_TEXT, NOTHING_RETURNED_TEXT, useGenerateQuestions } from './useGenerateQuestions';

const input = generateInput({
  ...emptyFlashForm(),
  subjectName: 'Mathematics',
  classLevel: 'JSS 1',
  questionType: 'MCQ',
});
const answer = (types: string[]) => ({
  generateQuestion: {
    sections: [
      {
        __typename: 'GeneratedSection',
        id: 'g1',
        type: 'Multiple choice',
        questions: types.map((t, i) => ({
          __typename: 'GeneratedQuestion',
          id: `q${i}`,
          questionType: t,
          question: 'x',
        })),
      },
    ],
  },
});

function setUp(respond: () => unknown, start: QuestionSection[]) {
  const server = createFakeServer({ GenerateQuestion: respond });
  const { store, toasts } = storeWithToasts();
  const wrapper = ({ children }: { children: ReactNode }) => (
    <ApolloProvider client={server.client}>
      <Provider store={store}>{children}</Provider>
    </ApolloProvider>
  );
  const hook = renderHook(
    () => {
      const [sections, setSections] = useState(start);
      return { sections, ...useGenerateQuestions(sections, setSections) };
    },
    { wrapper },
  );
  return { hook, toasts, server };
}

const untouched: QuestionSection = { id: 'S1', name: '', type: 'MCQ', instructions: '', passage: '', questions: [] };
const mcqSection: QuestionSection = { id: 'S2', name: 'Objective', type: 'MCQ', questions: [] };

describe('useGenerateQuestions', () => {
  it.each([
    ['only essays for an MCQ section', () => answer(['ESSAY', 'ESSAY']), 'S2', NOTHING_FITS_TEXT],
    ['no sections at all', () => ({ generateQuestion: { sections: [] } }), null, NOTHING_RETURNED_TEXT],
    ['no answer', () => ({ generateQuestion: null }), null, NOTHING_RETURNED_TEXT],
    [
      'a request that never reached the server',
      () => {
        throw new Error('Failed to fetch');
      },
      null,
      GENERATION_OFFLINE_TEXT,
    ],
  ])('fails on %s, leaving the sections as they were', async (_, respond, sectionId, message) => {
    const start = [untouched, mcqSection];
    const { hook, toasts } = setUp(respond, start);
    let ok: boolean | undefined;
    await act(async () => {
      ok = await hook.result.current.generate(input, sectionId);
    });
    expect(ok).toBe(false);
    expect(toasts.at(-1)).toBe(`error: ${message}`);
    expect(hook.result.current.sections).toBe(start);
    expect(hook.result.current.generating).toBe(false);
  });

  it('replaces an untouched set with the generated section, leaving out questions of unknown types', async () => {
    const { hook, toasts, server } = setUp(() => answer(['Multiple-choice', 'mcq', 'Short-Answer']), [untouched]);
    let ok: boolean | undefined;
    await act(async () => {
      ok = await hook.result.current.generate(input);
    });
    expect(ok).toBe(true);
    expect(toasts).toEqual(['loading: Generating questions...', 'success: Added 2 questions in new section.']);
    const [section] = hook.result.current.sections;
    expect(hook.result.current.sections).toHaveLength(1);
    expect(section).toMatchObject({ type: 'ANY' });
    expect(section.questions!.map((q) => q.questionType)).toEqual(['MCQ', 'SHORT_ANSWER']);
    expect(JSON.stringify(section)).not.toContain('__typename');
    expect(server.calls.map((c) => c.name)).toEqual(['GenerateQuestion']);
  });
});
