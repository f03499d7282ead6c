// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { answerWithErrors, createFakeServer, renderTree, type OperationHandler } from '@/core/app/testing/fakeServer';
import { useTimeZone } from '@/testing/timeZone';
import { DisciplinaryRecordDetail } from './DisciplinaryRecordsView';
import { IncidentAcknowledgmentList } from './IncidentAcknowledgmentList';
import { SendStudentMessageDialog } from './SendStudentMessageDialog';

afterEach(cleanup);

function mount(handlers: Record<string, OperationHandler>, node: React.ReactElement) {
  const server = createFakeServer(handlers);
  render(renderTree(server).wrap(node));
  return server;
}

describe('IncidentAcknowledgmentList', () => {
  const acknowledged = (acknowledgments: unknown[]) => () => ({ disciplinaryRecord: { id: 'r1', acknowledgments } });
  const ADMIN = { role: 'ADMIN', name: 'Demo College', at: '2031-03-04T10:00:00Z', note: null };
  const TEACHER = { role: 'CLASS_TEACHER', name: 'Class teacher', at: '2031-03-05T10:00:00Z', note: 'Spoke to them' };

  it.each([
    ['ADMIN', [], true],
    ['ADMIN', [ADMIN], false],
    ['CLASS_TEACHER', [ADMIN, TEACHER], true],
    [undefined, [], false],
  ])('as %s with %j offers the button: %s', async (role, list, offered) => {
    mount({ IncidentAcknowledgments: acknowledged(list) }, <IncidentAcknowledgmentList recordId="r1" role={role} />);
    if (list.length === 0) await screen.findByText('Nobody has acknowledged this incident yet.');
    else expect(await screen.findAllByRole('listitem')).toHaveLength(list.length);
    expect(screen.queryByRole('button', { name: 'Acknowledge' }) !== null).toBe(offered);
  });

  it('names a person only where the name differs from the role, with the note after a colon', async () => {
    mount({ IncidentAcknowledgments: acknowledged([ADMIN, TEACHER]) }, <IncidentAcknowledgmentList recordId="r1" />);
    const lines = await screen.findAllByRole('listitem');
    expect(lines[0].textContent).toMatch(/^Admin \(Demo College\) acknowledged on .+$/);
    expect(lines[1].textContent).toMatch(/^Class teacher acknowledged on .+: Spoke to them$/);
  });

  it('shows nothing when the record cannot be read', async () => {
    const server = mount(
      {
        IncidentAcknowledgments: () => {
          throw new Error('offline');
        },
      },
      <IncidentAcknowledgmentList recordId="r1" role="ADMIN" />,
    );
    await waitFor(() => expect(server.calls).toHaveLength(1));
    expect(document.body.textContent).toBe('');
  });
});

// The incident's day is stored as its UTC midnight; it shows as the day that was picked wherever
// this computer is, not as the evening before west of Greenwich.
describe.each(['America/New_York', 'Africa/Lagos'])('a disciplinary record in %s', (zone) => {
  useTimeZone(zone);
  const shortDay = (month: number, day: number) =>
    new Date(2031, month - 1, day).toLocaleDateString(undefined, { day: 'numeric', month: 'short', year: 'numeric' });

  it.each([
    ['its own day', { date: '2031-03-04T00:00:00.000Z', createdAt: '2031-03-06T23:30:00.000Z' }, shortDay(3, 4)],
    ['the day it was written, without one', { date: null, createdAt: '2031-03-06T12:00:00.000Z' }, shortDay(3, 6)],
  ])('shows %s', (_, dates, shown) => {
    mount(
      { IncidentAcknowledgments: () => ({ disciplinaryRecord: { id: 'r1', acknowledgments: [] } }) },
      <DisciplinaryRecordDetail record={{ id: 'r1', title: 'Fight at break', severity: 'MAJOR', ...dates }} />,
    );
    expect(screen.getByText(new RegExp(shown))).toBeTruthy();
  });
});

describe('SendStudentMessageDialog', () => {
  const student = { id: 's1', firstName: 'ada', lastName: 'obi' };
  const links = () => ({
    parentStudentLinks: [
      { id: 'l1', parent: { id: 'p1', name: 'Comfort Udoh' }, student: { id: 's1' } },
      { id: 'l2', parent: { id: 'p2', name: 'Emeka Chukwu' }, student: { id: 's1' } },
      { id: 'l3', parent: { id: 'p3', name: 'Someone Else' }, student: { id: 's2' } },
    ],
  });

  /** A refusal of the server, thrown with its words or answered beside the notification without any. */
  type Refusal = 'thrown' | 'without words';

  async function sendToAll(failFor: string | null, refusal: Refusal = 'thrown') {
    const onSent = vi.fn();
    const onClose = vi.fn();
    const server = mount(
      {
        GetParentStudentLinks: links,
        SendNotification: (variables) => {
          const input = variables.input as { recipientId: string };
          const answer = { sendNotification: { id: `n-${input.recipientId}` } };
          if (input.recipientId !== failFor) return answer;
          if (refusal === 'without words') return answerWithErrors(answer, [{ message: '' }]);
          throw new Error('Service down');
        },
      },
      <SendStudentMessageDialog student={student} onClose={onClose} onSent={onSent} />,
    );
    const parents = await screen.findByRole('checkbox', {
      name: 'Send to linked parents (Comfort Udoh, Emeka Chukwu)',
    });
    expect(screen.getByRole('button', { name: 'Send' }).hasAttribute('disabled')).toBe(true);
    fireEvent.click(parents);
    fireEvent.change(screen.getByRole('textbox', { name: 'Title *' }), { target: { value: ' Meeting ' } });
    fireEvent.change(screen.getByRole('textbox', { name: 'Message *' }), { target: { value: 'Friday at 2' } });
    fireEvent.click(screen.getByRole('button', { name: 'Send' }));
    await waitFor(() => expect(onSent).toHaveBeenCalled());
    const sent = server.calls.filter((c) => c.name === 'SendNotification').map((c) => c.variables.input);
    return { onSent, onClose, sent };
  }

  it('sends to the student and both parents in order, then closes', async () => {
    const { onSent, onClose, sent } = await sendToAll(null);
    expect(sent).toEqual([
      { recipientId: 's1', recipientModel: 'Student', title: 'Meeting', message: 'Friday at 2', type: 'INFO' },
      { recipientId: 'p1', recipientModel: 'Parent', title: 'Meeting', message: 'Friday at 2', type: 'INFO' },
      { recipientId: 'p2', recipientModel: 'Parent', title: 'Meeting', message: 'Friday at 2', type: 'INFO' },
    ]);
    expect(onSent).toHaveBeenCalledWith(3);
    expect(onClose).toHaveBeenCalled();
  });

  it.each<[Refusal, string]>([
    ['thrown', 'Not sent to Emeka Chukwu: Service down'],
    ['without words', 'Not sent to Emeka Chukwu: the server gave no reason'],
  ])(
    'refused %s: stays open naming the parent it did not reach, and tells the page two were sent',
    async (refusal, alert) => {
      const { onSent, onClose } = await sendToAll('p2', refusal);
      expect(onSent).toHaveBeenCalledWith(2);
      expect(onClose).not.toHaveBeenCalled();
      expect(screen.getByRole('alert').textContent).toBe(alert);
    },
  );
});
