// @vitest-environment jsdom
import { MockedProvider, type MockedResponse } from '@apollo/client/testing';
import { render, screen } from '@testing-library/react';
import { Provider } from 'react-redux';
import { describe, expect, it } from 'vitest';
import { storeWithToasts } from '@/core/app/testing/toastStore';
import { MY_TEACHING_QUALITY_ACCESS, TEACHING_COVERAGE, type TeachingWeek } from '../api/teachingQuality';
import { TeachingQuality } from './TeachingQuality';
import { WeekMarkRow } from './WeekMarkRow';

const access = (over: Record<string, boolean>): MockedResponse => ({
  request: { query: MY_TEACHING_QUALITY_ACCESS },
  result: {
    data: {
      myTeachingQualityAccess: {
        __typename: 'MyTeachingQualityAccess',
        isLead: false,
        isTeacher: false,
        canOpen: false,
        ...over,
      },
    },
  },
});
const COVERAGE: MockedResponse = {
  request: { query: TEACHING_COVERAGE, variables: { termId: null } },
  result: {
    data: {
      teachingCoverage: {
        __typename: 'TeachingCoverage',
        termId: 't1',
        termName: 'First Term',
        terms: [],
        rows: [],
        dataNotes: [],
      },
    },
  },
};

function renderWith(node: React.ReactNode, mocks: MockedResponse[] = []) {
  const { store } = storeWithToasts();
  return render(
    <Provider store={store}>
      <MockedProvider mocks={mocks}>{node}</MockedProvider>
    </Provider>,
  );
}

describe('the teaching-quality page', () => {
  it('shows a user without access only the notice', async () => {
    renderWith(<TeachingQuality />, [access({})]);
    await screen.findByText(
      "This is for teachers and for staff your school's admin has asked to look after academic quality.",
    );
    expect(screen.queryByRole('tablist')).toBeNull();
  });

  it.each([
    [
      { isLead: true, canOpen: true },
      ['Coverage', 'Results by topic', 'Observations', 'Follow-ups', 'Observation rubric'],
    ],
    [{ isTeacher: true, canOpen: true }, ['Coverage', 'Results by topic', 'Observations of my lessons', 'Follow-ups']],
  ])('offers %j the tabs %j', async (who, tabs) => {
    renderWith(<TeachingQuality />, [access(who), COVERAGE]);
    await screen.findByRole('tablist');
    expect(screen.getAllByRole('tab').map((tab) => tab.textContent)).toEqual(tabs);
    await screen.findByText('No subjects are assigned to a teacher, and no scheme of work exists, for this term.');
  });
});

describe('a week of the scheme', () => {
  const week = (over: Partial<TeachingWeek>): TeachingWeek => ({
    id: 'w1',
    weekNumber: 2,
    topics: [{ id: 'tp', title: 'Place value', strand: 'Number' }],
    objective: null,
    planned: true,
    due: true,
    hasLessonNote: false,
    lessonNote: null,
    mark: null,
    ...over,
  });

  it.each([
    ['a due week without a mark', week({}), true, false],
    [
      'a marked week',
      week({ mark: { status: 'TAUGHT', taughtOn: null, note: null, markedByName: 'Ada', markedAt: 'x' } }),
      false,
      false,
    ],
    ['a week with nothing planned', week({ topics: [], planned: false, due: false }), false, true],
  ])('%s: "Due" shown %s, marking disabled %s', (_, shown, due, disabled) => {
    renderWith(<WeekMarkRow week={shown} classSectionId="s1" canMark onMarked={() => undefined} />);
    expect(screen.queryByText('Due') !== null).toBe(due);
    expect(screen.getByRole('combobox', { name: 'Week 2 taught' }).hasAttribute('disabled')).toBe(disabled);
  });
});
