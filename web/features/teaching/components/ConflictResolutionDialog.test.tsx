// @vitest-environment jsdom
import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { ConflictVersion, ReviewWeek } from '../utils/schemeReview';
import { ConflictResolutionDialog } from './ConflictResolutionDialog';

const version = (letter: string): ConflictVersion => ({
  objective: `Objective ${letter}`,
  activities: `Activities ${letter}`,
  resources: [`Book ${letter}`],
  status: 'DRAFT',
  topics: [{ strand: null, topic: { id: letter, title: `Topic ${letter}` } }],
  editedBy: { id: 't', firstName: 'Musa', lastName: 'Ibrahim' },
  editedAt: null,
});

function open(versions: ConflictVersion[]) {
  const onResolve = vi.fn();
  const week: ReviewWeek = { id: 'w2', weekNumber: 2, syncStatus: 'CONFLICT', conflictVersions: versions };
  render(
    <ConflictResolutionDialog
      week={week}
      onResolve={onResolve}
      onClose={() => undefined}
      isResolving={false}
      resolverId="school-1"
      resolverModel="School"
    />,
  );
  return onResolve;
}

const click = (name: string | RegExp) => fireEvent.click(screen.getByRole('button', { name }));
const apply = () => screen.getByRole('button', { name: /^(Apply|Pick)/ });

describe('the conflict dialog', () => {
  it('merges onto version B, and returns to B whole when B’s field is chosen again', () => {
    const onResolve = open([version('A'), version('B')]);
    expect(apply().textContent).toBe('Pick a version');
    expect(apply()).toHaveProperty('disabled', true);

    click(/^Version B/);
    click('Objective from version A');
    expect(apply().textContent).toBe('Apply Merged Version (base B)');
    fireEvent.click(apply());
    expect(onResolve).toHaveBeenLastCalledWith({
      id: 'w2',
      choice: 'SECOND',
      fieldChoices: { objective: 'FIRST' },
      resolvedById: 'school-1',
      resolvedByModel: 'School',
    });

    click('Objective from version B');
    expect(apply().textContent).toBe('Apply Version B');
    fireEvent.click(apply());
    expect(onResolve.mock.lastCall?.[0]).not.toHaveProperty('fieldChoices');
  });

  it('takes both topic keys from the side chosen for "Topic(s)", and a new base clears every choice', () => {
    const onResolve = open([version('A'), version('B')]);
    click(/^Version A/);
    click('Topic(s) from version B');
    fireEvent.click(apply());
    expect(onResolve.mock.lastCall?.[0].fieldChoices).toEqual({ topic: 'SECOND', topics: 'SECOND' });
    click(/^Version B/);
    expect(apply().textContent).toBe('Apply Version B');
  });

  it.each([[[]], [[version('A')]]])('with %# stored versions shows only the malformed-state text', (versions) => {
    open(versions);
    expect(screen.getByRole('alert').textContent).toBe(
      `Conflict state malformed — expected two stored versions but found ${versions.length}. Refresh or contact support.`,
    );
    expect(screen.queryByRole('button', { name: /^Apply/ })).toBeNull();
  });
});
