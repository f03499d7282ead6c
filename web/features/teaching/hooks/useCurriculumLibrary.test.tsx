// @vitest-environment jsdom
import { ApolloProvider } from '@apollo/client';
import { act, renderHook, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { describe, expect, it } from 'vitest';
import { createFakeServer } from '@/core/app/testing/fakeServer';
import { useCurriculumLibrary } from './useCurriculumLibrary';

const topic = (id: string, title: string) => ({
  __typename: 'CurriculumTopic',
  ...Object.fromEntries(
    [
      'objective',
      'source',
      'classGradeName',
      'approvedBy',
      'approvedAt',
      'createdAt',
      'updatedAt',
      'school',
      'subject',
      'contributedBy',
    ].map((k) => [k, null]),
  ),
  id,
  title,
  status: 'APPROVED',
  classGrade: 0,
  usageCount: 0,
});

describe('useCurriculumLibrary', () => {
  it('shows only the latest load’s answer, even when an older one arrives after it', async () => {
    const slow: Array<() => void> = [];
    const server = createFakeServer({
      GetCurriculumTopics: ({ input }) => {
        const { search } = input as { search?: string };
        const answer = {
          curriculumTopics: {
            total: 1,
            page: 1,
            limit: 100,
            hasMore: false,
            items: [topic(search ?? 'all', search ?? 'All')],
          },
        };
        if (search === 'old') return new Promise((resolve) => slow.push(() => resolve(answer)));
        return answer;
      },
    });
    const wrapper = ({ children }: { children: ReactNode }) => (
      <ApolloProvider client={server.client}>{children}</ApolloProvider>
    );
    const { result } = renderHook(
      () => useCurriculumLibrary({ schoolId: 'sch', adminId: 'sch', adminModel: 'School' }),
      {
        wrapper,
      },
    );
    await waitFor(() => expect(result.current.topics.map((t) => t.title)).toEqual(['All']));
    act(() => result.current.setFilters({ search: 'old' }));
    await waitFor(() => expect(slow).toHaveLength(1));
    act(() => result.current.setFilters({ search: 'new' }));
    await waitFor(() => expect(result.current.topics.map((t) => t.title)).toEqual(['new']));
    expect(result.current.loading).toBe(false);
    await act(async () => slow[0]());
    expect(result.current.topics.map((t) => t.title)).toEqual(['new']);
  });

  it.each([
    ['bulkImport', { subject: 's', classGrade: 0, rows: [] }, 'Cannot import without a schoolId'],
    [
      'importNational',
      { subject: 's', classGrade: 0, classLabel: 'JSS 1', subjectName: 'Maths' },
      'Cannot import without a schoolId',
    ],
    ['createTopic', { subject: 's', classGrade: 0, title: 'Fractions' }, 'Cannot add a topic without a schoolId'],
  ] as const)('%s refuses without a school', async (action, input, message) => {
    const server = createFakeServer({
      GetCurriculumTopics: () => ({ curriculumTopics: { total: 0, page: 1, limit: 100, hasMore: false, items: [] } }),
    });
    const wrapper = ({ children }: { children: ReactNode }) => (
      <ApolloProvider client={server.client}>{children}</ApolloProvider>
    );
    const { result } = renderHook(() => useCurriculumLibrary({}), { wrapper });
    await expect((result.current[action] as (i: typeof input) => Promise<unknown>)(input)).rejects.toThrow(message);
  });
});
