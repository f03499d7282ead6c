import { useSearchParams } from 'react-router-dom';
import { WhatsAppConsentPanel } from '@/features/messaging';

/**
 * The WhatsApp consent panel on its own for a browser test, for the student named by `?student=`:
 * the student's page that will host it is not in this build yet.
 */
export function WhatsAppConsentTestPage() {
  const [params] = useSearchParams();
  return (
    <main data-consent-test>
      <WhatsAppConsentPanel studentId={params.get('student') ?? ''} />
    </main>
  );
}
