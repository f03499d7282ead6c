/** One message the stand-in "sends": it never leaves the machine. */
export interface OutgoingMail {
  to: string;
  subject: string;
  body: string;
  code: string | null;
}
