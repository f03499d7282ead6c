import { useApolloClient } from '@apollo/client';
import { useCallback, useEffect, useReducer, useState } from 'react';
import { answerFailure, failureMessage } from '@/core/ui/compact/kitHelpers';
import { confirmDialog } from '@/core/ui/kit/confirmDialog';
import { useNotify } from '@/core/ui/kit/useNotify';
import {
  CONNECT_WHATSAPP_SENDER,
  DISCONNECT_WHATSAPP_SENDER,
  RECORD_WHATSAPP_CONSENT_FOR_CLASS,
  SEND_WHATSAPP_TEST,
  SYNC_WHATSAPP_TEMPLATES,
  UPDATE_MESSAGING_SETTINGS,
  WHATSAPP_MESSAGES,
  WHATSAPP_OVERVIEW,
  type ConnectWhatsAppSenderInput,
} from '../api/messaging';
import { initialSettingsState, settingsReducer } from '../utils/settingsState';
import type { MessagingSettingsInput, WhatsAppConfiguration, WhatsAppMessage, WhatsAppUsage } from '../utils/types';

export type Running = 'save' | 'connect' | 'disconnect' | 'sync' | 'test' | 'consent' | null;

/**
 * The messaging panel's server state and its actions: the overview and the message log are asked
 * again after every action that succeeds, and each failure is told with the server's own words.
 */
export function useMessagingSettings() {
  const client = useApolloClient();
  const notify = useNotify();
  const [state, dispatch] = useReducer(settingsReducer, initialSettingsState);
  const [usage, setUsage] = useState<WhatsAppUsage | null>(null);
  const [loadFailed, setLoadFailed] = useState(false);
  const [messages, setMessages] = useState<WhatsAppMessage[]>([]);
  const [failedOnly, setFailedOnly] = useState(false);
  const [running, setRunning] = useState<Running>(null);

  const loadOverview = useCallback(async () => {
    try {
      const answer = await client.query({ query: WHATSAPP_OVERVIEW, fetchPolicy: 'network-only', errorPolicy: 'all' });
      if (failureMessage(answer) || !answer.data?.whatsAppConfiguration) throw new Error('no overview');
      dispatch({ type: 'received', config: answer.data.whatsAppConfiguration });
      setUsage(answer.data.whatsAppUsage);
    } catch {
      setLoadFailed(true);
    }
  }, [client]);

  const loadMessages = useCallback(
    async (onlyFailed: boolean) => {
      try {
        const answer = await client.query({
          query: WHATSAPP_MESSAGES,
          variables: { status: onlyFailed ? 'FAILED' : null, limit: 20 },
          fetchPolicy: 'network-only',
          errorPolicy: 'all',
        });
        if (answer.data?.whatsAppMessages) setMessages(answer.data.whatsAppMessages.items);
      } catch {
        // The log is a convenience; the overview's own failure line says the server is out of reach.
      }
    },
    [client],
  );

  useEffect(() => {
    void loadOverview();
    void loadMessages(false);
  }, [loadOverview, loadMessages]);

  /** Runs one action: on success its answer is applied and the overview and log are asked again. */
  const act = async <T>(
    kind: Running,
    mutation: () => Promise<{ data?: T | null; errors?: ReadonlyArray<{ message: string }> }>,
    onDone: (data: T) => void,
    fallback = 'Something went wrong.',
  ): Promise<boolean> => {
    const busy = kind === 'save' || kind === 'connect' || kind === 'disconnect';
    setRunning(kind);
    if (busy) dispatch({ type: 'busy', busy: true });
    try {
      const answer = await mutation();
      const problem = answerFailure(answer, fallback);
      if (problem || !answer.data) {
        notify('error', problem || fallback);
        return false;
      }
      onDone(answer.data);
      void loadOverview();
      void loadMessages(failedOnly);
      return true;
    } catch (failure) {
      notify('error', failureMessage({ error: failure }) || fallback);
      return false;
    } finally {
      setRunning(null);
      if (busy) dispatch({ type: 'busy', busy: false });
    }
  };

  const apply = (config: WhatsAppConfiguration) => dispatch({ type: 'applied', config });
  const options = { errorPolicy: 'all' as const, fetchPolicy: 'no-cache' as const };

  const save = (edited: MessagingSettingsInput) =>
    act(
      'save',
      () => client.mutate({ mutation: UPDATE_MESSAGING_SETTINGS, variables: { input: edited }, ...options }),
      (data) => {
        apply(data.updateMessagingSettings);
        notify('success', 'Messaging settings saved.');
      },
    );

  const connect = (input: ConnectWhatsAppSenderInput, onConnected: () => void) =>
    act(
      'connect',
      () => client.mutate({ mutation: CONNECT_WHATSAPP_SENDER, variables: { input }, ...options }),
      (data) => {
        apply(data.connectWhatsAppSender);
        onConnected();
        notify('success', "Your school's WhatsApp number is connected.");
      },
    );

  const disconnect = async () => {
    const sure = await confirmDialog(
      "Disconnect your school's WhatsApp number? Its access token is deleted, and attendance alerts go back to SMS if they were on this number.",
      { confirmLabel: 'Disconnect' },
    );
    if (!sure) return;
    await act(
      'disconnect',
      () => client.mutate({ mutation: DISCONNECT_WHATSAPP_SENDER, ...options }),
      (data) => {
        apply(data.disconnectWhatsAppSender);
        notify('success', 'WhatsApp number disconnected.');
      },
    );
  };

  const syncTemplates = () =>
    act(
      'sync',
      () => client.mutate({ mutation: SYNC_WHATSAPP_TEMPLATES, ...options }),
      (data) => {
        apply(data.syncWhatsAppTemplates);
        notify('success', 'Checked with Meta.');
      },
    );

  const recordForEveryone = async (consented: boolean) => {
    const sure = await confirmDialog(
      consented
        ? 'Record that every parent and guardian number on your records has agreed to WhatsApp messages? Only do this if your enrolment form or another signed form asks for it. Parents who chose for themselves are left as they are.'
        : 'Record that no parent or guardian agreed to WhatsApp messages? Parents who chose for themselves in the parent app are left as they are.',
      { confirmLabel: consented ? 'Record consent' : 'Remove consent' },
    );
    if (!sure) return;
    await act(
      'consent',
      () =>
        client.mutate({
          mutation: RECORD_WHATSAPP_CONSENT_FOR_CLASS,
          variables: { classSectionId: null, consented },
          ...options,
        }),
      (data) => notify('success', `${data.recordWhatsAppConsentForClass} number(s) recorded.`),
    );
  };

  const sendTest = (phone: string) =>
    act(
      'test',
      () => client.mutate({ mutation: SEND_WHATSAPP_TEST, variables: { phone: phone.trim() }, ...options }),
      (data) => notify(data.sendWhatsAppTest.ok ? 'success' : 'error', data.sendWhatsAppTest.message),
    );

  const showFailedOnly = (value: boolean) => {
    setFailedOnly(value);
    void loadMessages(value);
  };
  const refreshMessages = () => void loadMessages(failedOnly);

  return {
    state,
    dispatch,
    usage,
    loadFailed,
    messages,
    failedOnly,
    running,
    showFailedOnly,
    refreshMessages,
    save,
    connect,
    disconnect,
    syncTemplates,
    recordForEveryone,
    sendTest,
  };
}
